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

    // Weak: the routing sits in props the store may hold on to while a delivery is queued.
    std::weak_ptr<unaflow::EnvironmentStore<AppState>> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
