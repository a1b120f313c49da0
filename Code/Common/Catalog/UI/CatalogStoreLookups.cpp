/*
 * Reads catalog entities out of the application state for the paged lists. The look-up makers
 * return functions that lock the store and read its state at each call, while the list functions
 * work on the one state they are given. Both go through the same two helpers, which return copies,
 * so a result does not depend on the state staying alive.
 */
#include "Code/Common/Catalog/UI/CatalogStoreLookups.h"

#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Modules/Root/AppState.h"

namespace tessaloom {

namespace {

std::optional<Plugin> storedCatalogPlugin(const AppState& state, const Plugin::Id& id) {
    const auto& plugins = state.allPlugins.byId();
    const auto found = plugins.find(id);
    if (found == plugins.end()) return std::nullopt;
    return found->second;
}

std::optional<Category> storedCatalogCategory(const AppState& state, const Category::Id& id) {
    const auto& categories = *state.allCategories.byId;
    const auto found = categories.find(id);
    if (found == categories.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::function<std::optional<Plugin>(const Plugin::Id&)> catalogPluginLookup(std::weak_ptr<CatalogStore> store) {
    // The lock keeps the store alive for the whole call, so it cannot vanish between the check and
    // the read. Holding the function itself does not prolong the store's life.
    return [store = std::move(store)](const Plugin::Id& id) -> std::optional<Plugin> {
        const auto alive = store.lock();
        return alive ? storedCatalogPlugin(*alive->state(), id) : std::nullopt;
    };
}

std::function<std::optional<Category>(const Category::Id&)> catalogCategoryLookup(std::weak_ptr<CatalogStore> store) {
    return [store = std::move(store)](const Category::Id& id) -> std::optional<Category> {
        const auto alive = store.lock();
        return alive ? storedCatalogCategory(*alive->state(), id) : std::nullopt;
    };
}

// With ids 3, 9, 5 and 9 not stored, the result is 3, 5. Positions can thus differ from those in
// `ids`, and an identifier listed twice gives two copies.
std::vector<Plugin> storedCatalogPlugins(const AppState& state, const std::vector<Plugin::Id>& ids) {
    std::vector<Plugin> shown;
    shown.reserve(ids.size());
    for (const auto& id : ids) {
        if (auto plugin = storedCatalogPlugin(state, id)) shown.push_back(std::move(*plugin));
    }
    return shown;
}

std::vector<Category> storedCatalogCategories(const AppState& state, const std::vector<Category::Id>& ids) {
    std::vector<Category> shown;
    shown.reserve(ids.size());
    for (const auto& id : ids) {
        if (auto category = storedCatalogCategory(state, id)) shown.push_back(std::move(*category));
    }
    return shown;
}

// Weak: the maker sits in props, which the store may hold on to while a delivery is queued; a strong
// store here would keep the store, and every screen whose props it holds, alive for ever.
CatalogListsPage::MakePluginsGrid catalogListsPluginsGridMaker(std::weak_ptr<CatalogStore> store) {
    return [store = std::move(store)](std::vector<Plugin> plugins, CatalogListsPage::PluginAction action, AdaptiveGridMetrics columns,
                                      std::function<void()> loadMore) -> PluginsGrid* {
        // The caller receives a bare pointer to a new grid and has to take ownership of it. The
        // store is locked only now, so a grid made after the store is gone gets a null one.
        return new PluginsGrid(store.lock(), SectionSize::small, std::move(plugins), std::move(action), columns, std::move(loadMore));
    };
}

}  // namespace tessaloom
