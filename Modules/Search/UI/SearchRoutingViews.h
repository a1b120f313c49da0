#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Search/SearchRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// The pages the search results push, each a new container over `store`.
struct SearchRoutingViews {
    using Route = SearchRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
