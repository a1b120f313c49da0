#pragma once

#include "Code/Common/Catalog/PluginOrCategoryRoute.h"

namespace tessaloom {

// Where the search results send the user, pushed on the screen's own navigation: a plugin's page or
// a category's page. The views are made on the widget side (UI/SearchRoutingViews).
struct SearchRouting {
    using Route = PluginOrCategoryRoute;
};

}  // namespace tessaloom
