#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "Code/Common/CustomViews/UI/CatalogListsPage.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Modules/Search/SearchRouting.h"
#include "Modules/Search/UI/SearchRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

// The search results: a title, then the categories found and the plugins found as cards, each block
// only while it has cards, and a no-results message when neither has, in one scrolling column inside
// the screen's own navigation, which pushes a category's page or a plugin's page. A list loading its
// first page shows placeholder cards under the loading shimmer that take no clicks. Failures of
// either list show as an alert.
class SearchComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = SearchRouting::Route;

    struct Props {
        std::vector<Plugin::Id> plugins;
        // The stored plugin; none for an identifier AllPlugins lacks (its card is left out).
        std::function<std::optional<Plugin>(const Plugin::Id&)> pluginById;
        std::vector<Category::Id> categories;
        std::function<std::optional<Category>(const Category::Id&)> categoryById;
        bool isFirstLoadingPlugins = false;
        std::function<void()> loadMoreActionPlugins;
        bool isFirstLoadingCategories = false;
        std::function<void()> loadMoreActionCategories;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        unaflow::Router<SearchRoutingViews> router;
        // Where the alert's dismissal is written from (the store's main executor); none: no alert shown.
        std::shared_ptr<unaflow::Executor> main;
        // Makes the plugin grid: its cards follow the store themselves, which only the container holds.
        CatalogListsPage::MakePluginsGrid makePluginsGrid;

        // What the bindings and look-ups answered when the props were made.
        AlertStatus alertStatusValue;
        std::vector<Plugin> shownPlugins;
        std::vector<Category> shownCategories;

        friend bool operator==(const Props& a, const Props& b) {
            return a.plugins == b.plugins && a.categories == b.categories && a.isFirstLoadingPlugins == b.isFirstLoadingPlugins &&
                   a.isFirstLoadingCategories == b.isFirstLoadingCategories && a.alertStatusValue == b.alertStatusValue &&
                   a.shownPlugins == b.shownPlugins && a.shownCategories == b.shownCategories;
        }
    };

    SearchComponent();
    ~SearchComponent() override;

    void setProps(const Props& props);
    const std::optional<Props>& props() const { return props_; }

    const std::optional<Route>& presentRoute() const { return presentRoute_; }
    StackNavigationView<SearchRoutingViews>* navigation() const { return navigation_; }
    // The scrolling page with both lists; none before the first props.
    CatalogListsPage* page() const { return page_; }
    QLabel* title() const { return title_; }
    QWidget* noResults() const { return noResults_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

private:
    QWidget* buildPage();
    QWidget* buildNoResults();
    void refreshLists();
    void open(const Route& route);

    std::optional<Props> props_;
    std::optional<Route> presentRoute_;

    StackNavigationView<SearchRoutingViews>* navigation_ = nullptr;
    CatalogListsPage* page_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* noResults_ = nullptr;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
