#pragma once

#include "Code/Common/Catalog/PluginOrCategoryRoute.h"

namespace tessaloom {

// Where the plugin type screen sends the user, pushed on its own navigation: a plugin's page or a
// category's page. The views are made on the widget side (UI/PluginTypeRoutingViews).
struct PluginTypeRouting {
    using Route = PluginOrCategoryRoute;
};

}  // namespace tessaloom
