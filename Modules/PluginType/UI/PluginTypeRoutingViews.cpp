/*
 * Makes the page for a route from the weakly held store, or an empty widget once the store is
 * gone.
 */
#include "Modules/PluginType/UI/PluginTypeRoutingViews.h"

#include "Code/Common/Catalog/UI/PluginOrCategoryRouteView.h"

namespace tessaloom {

PluginTypeRoutingViews::Destination PluginTypeRoutingViews::view(const Route& route) const {
    const auto alive = store.lock();
    if (!alive) return std::make_unique<QWidget>();
    return pluginOrCategoryRouteView(alive, route);
}

}  // namespace tessaloom
