#include "Code/Common/Catalog/UI/PluginOrCategoryRouteView.h"

#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

std::unique_ptr<QWidget> pluginOrCategoryRouteView(const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store,
                                                   const PluginOrCategoryRoute& route) {
    if (route.kind == PluginOrCategoryRoute::Case::pluginDetails) {
        auto page = std::make_unique<PluginDetailsContainer>(store, route.plugin);
        page->setObjectName(QStringLiteral("pluginDetails-%1").arg(route.plugin.value));
        return page;
    }
    // STAND-IN until the category page's container is built: the pushed page names the category.
    auto page = std::make_unique<StandInScreen>(QStringLiteral("Category"),
                                                QStringLiteral("The plugins of this category appear here."));
    page->setObjectName(QStringLiteral("categoryDetails-%1").arg(route.category.value));
    return page;
}

}  // namespace tessaloom
