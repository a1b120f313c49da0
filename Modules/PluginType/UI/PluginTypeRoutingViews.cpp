#include "Modules/PluginType/UI/PluginTypeRoutingViews.h"

#include "Code/Common/Catalog/UI/PluginOrCategoryRouteView.h"

namespace tessaloom {

PluginTypeRoutingViews::Destination PluginTypeRoutingViews::view(const Route& route) const {
    return pluginOrCategoryRouteView(store, route);
}

}  // namespace tessaloom
