#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "Modules/Auth/AuthRouting.h"
#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

// The auth switcher's screens: each route builds a new container of its screen over `store`, with the
// route's switches and `dismiss`, which ends the presentation that shows the switcher.
struct AuthRoutingViews {
    using Route = AuthRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::function<void()> dismiss;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
