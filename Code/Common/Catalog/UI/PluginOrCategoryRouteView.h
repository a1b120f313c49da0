#pragma once

#include <memory>

#include <QWidget>

#include "Code/Common/Catalog/PluginOrCategoryRoute.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// The page a catalog list pushes, a new container over `store`: the plugin page (no back action of
// its own: the list's navigation has one) or the category page.
std::unique_ptr<QWidget> pluginOrCategoryRouteView(const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store,
                                                   const PluginOrCategoryRoute& route);

}  // namespace tessaloom
