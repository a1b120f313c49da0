#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Code/Common/CustomViews/UI/CatalogListsPage.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// What the containers of the catalog's paged lists hand their components: look-ups into AllPlugins
// and AllCategories that read the store when called (none for an identifier not stored, or once the
// store is gone), the stored entities of a list in its order (identifiers not stored are left out),
// and the maker of a small-card plugin grid whose cards follow `store`.
using CatalogStore = unaflow::EnvironmentStore<AppState>;

std::function<std::optional<Plugin>(const Plugin::Id&)> catalogPluginLookup(std::weak_ptr<CatalogStore> store);
std::function<std::optional<Category>(const Category::Id&)> catalogCategoryLookup(std::weak_ptr<CatalogStore> store);
std::vector<Plugin> storedCatalogPlugins(const AppState& state, const std::vector<Plugin::Id>& ids);
std::vector<Category> storedCatalogCategories(const AppState& state, const std::vector<Category::Id>& ids);
CatalogListsPage::MakePluginsGrid catalogListsPluginsGridMaker(std::weak_ptr<CatalogStore> store);

}  // namespace tessaloom
