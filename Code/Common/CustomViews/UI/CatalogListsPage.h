#pragma once

#include <functional>
#include <vector>

#include <QScrollArea>

#include "Code/Common/CustomViews/AdaptiveGridMetrics.h"
#include "Code/Common/CustomViews/Row/PluginActions.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"

class QVBoxLayout;

namespace tessaloom {

class CatalogListBlock;
class CategoriesGrid;
class PluginsGrid;

// The scrolling column of a catalog page that lists categories and plugins as two paged grids (the
// plugin type screen, the search results): 30 points above and below, 50 at the sides. The owner
// adds its own parts to column() and the two blocks where it wants them. While a list loads its first
// page it shows placeholder cards (3 categories, 10 plugins, made once per page) under the shimmer.
class CatalogListsPage : public QScrollArea {
public:
    using PluginAction = std::function<void(const Plugin::Id&, const PluginActions&)>;
    using MakePluginsGrid = std::function<PluginsGrid*(std::vector<Plugin>, PluginAction, AdaptiveGridMetrics, std::function<void()>)>;

    static constexpr int placeholderCategories = 3;
    static constexpr int placeholderPlugins = 10;
    static constexpr AdaptiveGridMetrics categoryColumns{300, 0, 10};
    static constexpr AdaptiveGridMetrics pluginColumns{450, 0, 10};

    explicit CatalogListsPage(QWidget* parent = nullptr);

    // Gives a screen that shows such a page the page's background and an empty full-size column
    // for its navigation.
    static void prepareScreen(QWidget& screen);

    QVBoxLayout* column() const { return column_; }

    // The blocks, made once; the actions may be called with any card's identifier.
    CatalogListBlock* makeCategoriesBlock(const QString& title, const QFont& font, std::function<void(const Category::Id&)> action,
                                          std::function<void()> loadMore);
    CatalogListBlock* makePluginsBlock(const QString& title, const QFont& font, const MakePluginsGrid& make, PluginAction action,
                                       std::function<void()> loadMore, QWidget* trailing);

    // What each list shows: the placeholders while it loads its first page, else `shown`. Answers the
    // number of cards now in the grid.
    int showCategories(const std::vector<Category>& shown, bool isFirstLoading);
    int showPlugins(const std::vector<Plugin>& shown, bool isFirstLoading, bool inertBlock);

    CatalogListBlock* categoriesBlock() const { return categoriesBlock_; }
    CatalogListBlock* pluginsBlock() const { return pluginsBlock_; }
    CategoriesGrid* categoriesGrid() const { return categoriesGrid_; }
    PluginsGrid* pluginsGrid() const { return pluginsGrid_; }

private:
    QVBoxLayout* column_;
    std::vector<Category> fakeCategories_;
    std::vector<Plugin> fakePlugins_;
    CatalogListBlock* categoriesBlock_ = nullptr;
    CatalogListBlock* pluginsBlock_ = nullptr;
    CategoriesGrid* categoriesGrid_ = nullptr;
    PluginsGrid* pluginsGrid_ = nullptr;
};

}  // namespace tessaloom
