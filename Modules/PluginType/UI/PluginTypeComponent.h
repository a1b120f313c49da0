#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/CustomViews/UI/CatalogListsPage.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginType.h"
#include "Code/Common/UI/CustomPicker.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Modules/PluginType/PluginTypeRouting.h"
#include "Modules/PluginType/UI/PluginTypeRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

// The catalog page of one plugin type: its title, the type's categories as cards, then every plugin
// of the type as cards under "All <type>" with the sort menu, in one scrolling column inside the
// screen's own navigation, which pushes a category's page or a plugin's page. While a list loads its
// first page it shows placeholder cards under the loading shimmer that take no clicks (the whole
// plugin block, sort menu included, for the plugins). Failures of the plugin list show as an alert.
class PluginTypeComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = PluginTypeRouting::Route;

    struct Props {
        PluginType pluginType = PluginType::title;
        unaflow::Binding<PluginSortedType> sortBy = unaflow::Binding<PluginSortedType>::constant(PluginSortedType::newest);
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
        unaflow::Router<PluginTypeRoutingViews> router;
        // Where the alert's dismissal is written from (the store's main executor); none: no alert shown.
        std::shared_ptr<unaflow::Executor> main;
        // Makes the plugin grid: its cards follow the store themselves, which only the container holds.
        CatalogListsPage::MakePluginsGrid makePluginsGrid;

        // What the bindings and look-ups answered when the props were made.
        PluginSortedType sortByValue = PluginSortedType::newest;
        AlertStatus alertStatusValue;
        std::vector<Plugin> shownPlugins;
        std::vector<Category> shownCategories;

        friend bool operator==(const Props& a, const Props& b) {
            return a.pluginType == b.pluginType && a.plugins == b.plugins && a.categories == b.categories &&
                   a.isFirstLoadingPlugins == b.isFirstLoadingPlugins && a.isFirstLoadingCategories == b.isFirstLoadingCategories &&
                   a.sortByValue == b.sortByValue && a.alertStatusValue == b.alertStatusValue &&
                   a.shownPlugins == b.shownPlugins && a.shownCategories == b.shownCategories;
        }
    };

    PluginTypeComponent();
    ~PluginTypeComponent() override;

    void setProps(const Props& props);
    const std::optional<Props>& props() const { return props_; }

    const std::optional<Route>& presentRoute() const { return presentRoute_; }
    StackNavigationView<PluginTypeRoutingViews>* navigation() const { return navigation_; }
    QLabel* title() const { return title_; }
    // The scrolling page with both lists; none before the first props.
    CatalogListsPage* page() const { return page_; }
    CustomPicker<PluginSortedType>* sortPicker() const { return sortPicker_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

private:
    QWidget* buildPage();
    void refreshLists();
    void open(const Route& route);

    std::optional<Props> props_;
    std::optional<Route> presentRoute_;
    StackNavigationView<PluginTypeRoutingViews>* navigation_ = nullptr;
    CatalogListsPage* page_ = nullptr;
    QLabel* title_ = nullptr;
    CustomPicker<PluginSortedType>* sortPicker_ = nullptr;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
