#pragma once

#include <memory>

#include <QWidget>

#include "Modules/HeaderBar/HeaderBarRouting.h"
#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

// The view of the header bar's route: the auth switcher on the asked screen, on the given store (the
// application's store when none is given). Its screens close the dialog it is shown in.
struct HeaderBarRoutingViews {
    using Route = HeaderBarRouting::Route;
    using Destination = std::unique_ptr<QWidget>;
    using Store = unaflow::EnvironmentStore<AppState>;

    std::weak_ptr<Store> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
