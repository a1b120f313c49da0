/*
 * Makes the page for a route through the shared plugin-or-category view.
 */
#include "Modules/Search/UI/SearchRoutingViews.h"

#include "Code/Common/Catalog/UI/PluginOrCategoryRouteView.h"

namespace tessaloom {

SearchRoutingViews::Destination SearchRoutingViews::view(const Route& route) const {
    const auto alive = store.lock();
    // Without a store the caller still gets a valid, empty widget.
    if (!alive) return std::make_unique<QWidget>();
    return pluginOrCategoryRouteView(alive, route);
}

}  // namespace tessaloom
