/*
 * Builds the page for a catalog route: the route's kind picks the container, and only the
 * identifier belonging to that kind is read.
 */
#include "Code/Common/Catalog/UI/PluginOrCategoryRouteView.h"

#include "Modules/CategoryDetails/UI/CategoryDetailsContainer.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/AppState.h"

namespace tessaloom {

std::unique_ptr<QWidget> pluginOrCategoryRouteView(const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store,
                                                   const PluginOrCategoryRoute& route) {
    if (route.kind == PluginOrCategoryRoute::Case::pluginDetails) {
        auto page = std::make_unique<PluginDetailsContainer>(store, route.plugin);
        // The name carries the identifier, as in "pluginDetails-42", so pages of the same kind can
        // be told apart in the widget tree.
        page->setObjectName(QStringLiteral("pluginDetails-%1").arg(route.plugin.value));
        return page;
    }
    auto page = std::make_unique<CategoryDetailsContainer>(store, route.category);
    page->setObjectName(QStringLiteral("categoryDetails-%1").arg(route.category.value));
    return page;
}

}  // namespace tessaloom
