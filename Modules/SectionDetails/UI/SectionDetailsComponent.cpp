/*
 * Builds the section page's widgets and keeps them in step with the props. The first setProps
 * creates the navigation, whose builder calls buildPage; later calls go to refreshPage, which
 * replaces the body only when the section's kind changes and otherwise hands the existing grid its
 * new contents. A click travels from a grid through present into presentRoute_, which the
 * navigation reaches by pointer. The callbacks read props_ when they run, so they follow the
 * newest props.
 */
#include "Modules/SectionDetails/UI/SectionDetailsComponent.h"

#include <iostream>

#include <QVBoxLayout>

#include "AccessibilityIds/CatalogPages.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/CustomViews/UI/SectionView.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

using SectionPageId = AccessibilityIds::CatalogPages;

namespace {

// Keeps the order and skips items that hold no plugin: plugin A, category B, plugin C gives A, C.
std::vector<Plugin> sectionPagePlugins(const std::vector<SectionItem>& items) {
    std::vector<Plugin> plugins;
    for (const auto& item : items) {
        if (const Plugin* plugin = item.plugin()) plugins.push_back(*plugin);
    }
    return plugins;
}

std::vector<Category> sectionPageCategories(const std::vector<SectionItem>& items) {
    std::vector<Category> categories;
    for (const auto& item : items) {
        if (const Category* category = item.category()) categories.push_back(*category);
    }
    return categories;
}

}  // namespace

SectionDetailsComponent::SectionDetailsComponent() {
    setObjectName(QStringLiteral("sectionDetailsComponent"));
    outer_ = catalogScreenColumn(this);
}

SectionDetailsComponent::~SectionDetailsComponent() = default;

void SectionDetailsComponent::setProps(const Props& props) {
    const bool first = !hasProps_;
    // Stored before the navigation is made, because buildPage and refreshPage read props_ rather
    // than an argument.
    props_ = props;
    hasProps_ = true;
    if (first) {
        navigation_ = catalogPageNavigation(this, outer_, props_.router, &presentRoute_, [this] { return buildPage(); });
    } else {
        refreshPage();
    }
    presentCatalogAlert(alert_, this, props_.alertStatus, props_.main);
}

QWidget* SectionDetailsComponent::buildPage() {
    auto* page = new CatalogListPage(30, 0);
    page_ = page;
    AccessibilityIds::setAccessiblityId(*page, SectionPageId::sectionPage);
    AccessibilityIds::setAccessiblityId(*page->title(), SectionPageId::sectionPageTitle);
    picker_ = makeCatalogSortPicker(unaflow::Binding<PluginSortedType>::deferred([this] { return props_.sortBy; }));
    AccessibilityIds::setAccessiblityId(*picker_, SectionPageId::sectionSortPicker);
    page->setPicker(picker_);
    // Grids of an earlier page must not be reused. Clearing bodyType_ makes the refreshPage below
    // create a body for the new page even when the section's kind is the same as before.
    plugins_ = nullptr;
    categories_ = nullptr;
    bodyType_.reset();
    refreshPage();
    return page;
}

void SectionDetailsComponent::present(const Route& route) {
    if (props_.isFirstLoading) return;
    // The route has to be in place before the refresh, since the navigation reads it through the
    // pointer it was given.
    presentRoute_ = route;
    if (navigation_) navigation_->refresh();
}

void SectionDetailsComponent::refreshPage() {
    // Props may arrive while no page exists; buildPage draws from props_ later, so nothing is lost
    // by returning.
    if (!page_) return;
    page_->setTitle(props_.section ? QString::fromStdString(props_.section->name) : QString());
    if (picker_) picker_->refresh();
    page_->setInert(props_.isFirstLoading);

    const std::vector<SectionItem> items = catalogLookUp(props_.items, props_.sectionItemById);
    const SectionType type = props_.section ? props_.section->itemsType : SectionType::undefined;
    auto loadMore = [this] {
        if (props_.loadMoreAction) props_.loadMoreAction();
    };
    // An empty bodyType_ differs from every kind, so a new page always passes through here, even
    // for undefined, where the body stays null.
    if (bodyType_ != type) {
        plugins_ = nullptr;
        categories_ = nullptr;
        QWidget* body = nullptr;
        if (type == SectionType::plugins && props_.makePluginsGrid) {
            auto action = [this](const Plugin::Id& id, const PluginActions& pluginAction) {
                std::cout << "Section page: " << pluginAction.description() << std::endl;
                if (pluginAction.kind == PluginActions::Case::openDetails) present(Route::pluginDetails(id));
            };
            plugins_ = props_.makePluginsGrid(sectionPagePlugins(items), std::move(action), loadMore);
            AccessibilityIds::setAccessiblityId(*plugins_, SectionPageId::sectionPluginsGrid);
            body = plugins_;
        } else if (type == SectionType::categories) {
            categories_ = new CategoriesGrid(
                sectionPageCategories(items), [this](const Category::Id& id) { present(Route::categoryDetails(id)); },
                SectionView::categoryColumns(), loadMore);
            categories_->setScrollsItself(false);  // the page scrolls
            AccessibilityIds::setAccessiblityId(*categories_, SectionPageId::sectionCategoriesGrid);
            body = categories_;
        }
        page_->setBody(body);
        bodyType_ = type;
        // A grid made above already received the current items, so the updates below are not
        // needed in this pass.
        return;
    }
    if (plugins_) {
        auto plugins = sectionPagePlugins(items);
        // Equal lists are left alone, so a refresh caused by the title or sort order does not
        // reset the grid.
        if (plugins != plugins_->plugins()) plugins_->setPlugins(std::move(plugins));
    }
    if (categories_) {
        auto categories = sectionPageCategories(items);
        if (categories != categories_->categories()) categories_->setCategories(std::move(categories));
    }
}

}  // namespace tessaloom
