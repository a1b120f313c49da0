#include "Modules/Search/UI/SearchRoutingViews.h"

#include "Code/Common/Catalog/UI/PluginOrCategoryRouteView.h"

namespace tessaloom {

SearchRoutingViews::Destination SearchRoutingViews::view(const Route& route) const {
    return pluginOrCategoryRouteView(store, route);
}

}  // namespace tessaloom
