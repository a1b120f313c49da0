/*
 * Provides the common body of a scrolling catalog page with a categories list and a plugins list.
 * The make methods create a grid, wrap it in a titled block and keep pointers to both; the show
 * methods then fill that grid with real items or, during the first loading, with fake ones under
 * the shimmer. The page does all the scrolling, so both grids are laid out at full height.
 */
#include "Code/Common/CustomViews/UI/CatalogListsPage.h"

#include <QVBoxLayout>

#include "AccessibilityIds/CatalogLists.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "BaseKit/Faking.h"
#include "Code/Common/CustomViews/UI/CatalogListBlock.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Code/Common/UI/KitColor.h"

namespace tessaloom {

// The fake items are made once here and reused for every first loading. The column starts with no
// blocks in it.
CatalogListsPage::CatalogListsPage(QWidget* parent)
    : QScrollArea(parent),
      fakeCategories_(basekit::fakeItems<Category>(placeholderCategories)),
      fakePlugins_(basekit::fakeItems<Plugin>(placeholderPlugins)) {
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which is what lets the grids choose their columns
    // without a horizontal scroll bar.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(50, 30, 50, 30);
    column_->setSpacing(0);
    setWidget(content);
}

// Call this once on a screen that has no layout yet, since a widget holds only one; the page
// itself still has to be added to that layout.
void CatalogListsPage::prepareScreen(QWidget& screen) {
    screen.setAutoFillBackground(true);
    QPalette palette = screen.palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    screen.setPalette(palette);
    auto* outer = new QVBoxLayout(&screen);
    outer->setContentsMargins(0, 0, 0, 0);
}

CatalogListBlock* CatalogListsPage::makeCategoriesBlock(const QString& title, const QFont& font,
                                                        std::function<void(const Category::Id&)> action,
                                                        std::function<void()> loadMore) {
    using AccessibilityIds::CatalogLists;
    // The grid starts empty and gets its items from showCategories().
    categoriesGrid_ = new CategoriesGrid({}, std::move(action), categoryColumns, std::move(loadMore));
    // The page scrolls; the grid takes the height of its rows.
    categoriesGrid_->setScrollsItself(false);
    AccessibilityIds::setAccessiblityId(*categoriesGrid_, CatalogLists::categoriesGrid);
    categoriesBlock_ = new CatalogListBlock(title, font, categoriesGrid_, nullptr, widget());
    AccessibilityIds::setAccessiblityId(*categoriesBlock_, CatalogLists::categoriesBlock);
    AccessibilityIds::setAccessiblityId(*categoriesBlock_->title(), CatalogLists::categoriesTitle);
    // The block is already a child of the content widget but has no place in the column yet; the
    // caller has to add it.
    return categoriesBlock_;
}

CatalogListBlock* CatalogListsPage::makePluginsBlock(const QString& title, const QFont& font, const MakePluginsGrid& make,
                                                     PluginAction action, std::function<void()> loadMore, QWidget* trailing) {
    using AccessibilityIds::CatalogLists;
    // `make` chooses the concrete grid, so pages can show different cards and still share the
    // setup below.
    pluginsGrid_ = make({}, std::move(action), pluginColumns, std::move(loadMore));
    pluginsGrid_->setScrollsItself(false);
    AccessibilityIds::setAccessiblityId(*pluginsGrid_, CatalogLists::pluginsGrid);
    pluginsBlock_ = new CatalogListBlock(title, font, pluginsGrid_, trailing, widget());
    AccessibilityIds::setAccessiblityId(*pluginsBlock_, CatalogLists::pluginsBlock);
    AccessibilityIds::setAccessiblityId(*pluginsBlock_->title(), CatalogLists::pluginsTitle);
    return pluginsBlock_;
}

// Returns how many cells the grid now holds, fake ones included during the first loading, or 0
// when the page has no categories grid.
int CatalogListsPage::showCategories(const std::vector<Category>& shown, bool isFirstLoading) {
    if (!categoriesGrid_) return 0;
    categoriesGrid_->setCategories(isFirstLoading ? fakeCategories_ : shown);
    // Only the grid stops taking clicks; the rest of the block stays active.
    categoriesBlock_->setPlaceholder(isFirstLoading, false);
    return categoriesGrid_->count();
}

int CatalogListsPage::showPlugins(const std::vector<Plugin>& shown, bool isFirstLoading, bool inertBlock) {
    if (!pluginsGrid_) return 0;
    pluginsGrid_->setPlugins(isFirstLoading ? fakePlugins_ : shown);
    // `inertBlock` also blocks the trailing control, such as a sort menu, while the fake plugins
    // show.
    pluginsBlock_->setPlaceholder(isFirstLoading, inertBlock);
    return pluginsGrid_->count();
}

}  // namespace tessaloom
