/*
 * Shows one category's plugins in a grid that switches between placeholder cards and real ones.
 * The first setProps() sets up the navigation, which is given buildPage() to make the page; later
 * calls go through refreshPage(), which touches the grid only when its content has to change. The
 * callbacks given to the grid and picker read the stored props when they run, so they follow later
 * props without being rebuilt. showsPlaceholders_ records what the grid currently holds and also
 * mutes its callbacks.
 */
#include "Modules/CategoryDetails/UI/CategoryDetailsComponent.h"

#include <iostream>

#include <QVBoxLayout>

#include "AccessibilityIds/CatalogPages.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "BaseKit/Faking.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

using CategoryPageId = AccessibilityIds::CatalogPages;

CategoryDetailsComponent::CategoryDetailsComponent() {
    setObjectName(QStringLiteral("categoryDetailsComponent"));
    outer_ = catalogScreenColumn(this);
}

CategoryDetailsComponent::~CategoryDetailsComponent() = default;

void CategoryDetailsComponent::setProps(const Props& props) {
    const bool first = !hasProps_;
    // Stored before the navigation is set up, because buildPage() reads them.
    props_ = props;
    hasProps_ = true;
    if (first) {
        navigation_ = catalogPageNavigation(this, outer_, props_.router, &presentRoute_, [this] { return buildPage(); });
    } else {
        refreshPage();
    }
    presentCatalogAlert(alert_, this, props_.alertStatus, props_.main);
}

QWidget* CategoryDetailsComponent::buildPage() {
    auto* page = new CatalogListPage(30, 30);
    page_ = page;
    AccessibilityIds::setAccessiblityId(*page, CategoryPageId::categoryPage);
    AccessibilityIds::setAccessiblityId(*page->title(), CategoryPageId::categoryTitle);
    redaction_ = new CatalogRedaction(page);

    // The deferred binding fetches props_.sortBy on use, so the picker is not tied to the binding
    // of the first props.
    picker_ = makeCatalogSortPicker(unaflow::Binding<PluginSortedType>::deferred([this] { return props_.sortBy; }));
    AccessibilityIds::setAccessiblityId(*picker_, CategoryPageId::categorySortPicker);
    page->setPicker(picker_);

    auto action = [this](const Plugin::Id& id, const PluginActions& pluginAction) {
        if (showsPlaceholders_) return;  // a placeholder card is no plugin
        std::cout << "Category page: " << pluginAction.description() << std::endl;
        if (pluginAction.kind != PluginActions::Case::openDetails) return;
        presentRoute_ = Route::pluginDetails(id);
        // The navigation was given the address of presentRoute_, so it is told to refresh after
        // the value changes.
        if (navigation_) navigation_->refresh();
    };
    auto loadMore = [this] {
        if (!showsPlaceholders_ && props_.loadMoreAction) props_.loadMoreAction();
    };
    // Set before the grid is filled, so that refreshPage() below sees matching states. With a
    // first load running, both flags are true and the placeholders just inserted are not set
    // again.
    showsPlaceholders_ = props_.isFirstLoading;
    if (props_.makePluginsGrid) {
        grid_ = props_.makePluginsGrid(shownPlugins(), std::move(action), std::move(loadMore));
        AccessibilityIds::setAccessiblityId(*grid_, CategoryPageId::categoryPluginsGrid);
        page->setBody(grid_);
        redaction_->coverCells(grid_);
    }
    refreshPage();
    return page;
}

std::vector<Plugin> CategoryDetailsComponent::shownPlugins() const {
    if (props_.isFirstLoading) return basekit::fakeItems<Plugin>(placeholderCount);
    return catalogLookUp(props_.plugins, props_.pluginById);
}

void CategoryDetailsComponent::refreshPage() {
    // Props can arrive before the page is built, and the guarded pointer becomes null when the
    // page is destroyed.
    if (!page_) return;
    QString title = QString::fromStdString(platform::Localizer::localized("common_all"));
    // With the localized word "All" and a category named "Drums" the title is "All Drums"; without
    // a category it is just "All".
    if (props_.category) title += QLatin1Char(' ') + QString::fromStdString(props_.category->name);
    page_->setTitle(title);
    if (picker_) picker_->refresh();
    const bool placeholders = props_.isFirstLoading;
    if (grid_) {
        if (!placeholders) {
            auto plugins = shownPlugins();
            // Leaving the placeholder state forces an update even if the lists compare equal;
            // otherwise an unchanged list leaves the grid alone.
            if (showsPlaceholders_ || plugins != grid_->plugins()) grid_->setPlugins(std::move(plugins));
        } else if (!showsPlaceholders_) {
            grid_->setPlugins(shownPlugins());
        }
    }
    // Updated only after the grid, since the branches above compare the new state with the
    // previous one.
    showsPlaceholders_ = placeholders;
    if (redaction_) redaction_->setActive(placeholders);
    page_->setInert(placeholders);
}

}  // namespace tessaloom
