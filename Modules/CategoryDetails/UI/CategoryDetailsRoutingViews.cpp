/*
 * Builds the plugin page for a route, or an empty label once the store is gone, so the caller gets
 * a widget either way.
 */
#include "Modules/CategoryDetails/UI/CategoryDetailsRoutingViews.h"

#include <QLabel>

#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/AppState.h"

namespace tessaloom {

CategoryDetailsRoutingViews::Destination CategoryDetailsRoutingViews::view(const Route& route) const {
    const auto alive = store.lock();
    if (!alive) return std::make_unique<QLabel>();
    return std::make_unique<PluginDetailsContainer>(alive, route.pluginId);
}

}  // namespace tessaloom
