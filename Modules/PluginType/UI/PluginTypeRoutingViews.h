#pragma once

#include <memory>

#include <QWidget>

#include "Modules/PluginType/PluginTypeRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// The pages the plugin type screen pushes, each a new container over `store`.
struct PluginTypeRoutingViews {
    using Route = PluginTypeRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    // Weak: the routing sits in props the store may hold on to while a delivery is queued.
    std::weak_ptr<unaflow::EnvironmentStore<AppState>> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
