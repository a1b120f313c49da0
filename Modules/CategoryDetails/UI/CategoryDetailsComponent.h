#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Modules/CategoryDetails/UI/CategoryDetailsRoutingViews.h"
#include "Modules/MainCatalog/UI/CatalogPageParts.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QVBoxLayout;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

// One category's page: "All" and the category's name as the title, the sort picker, and the
// category's plugins as small cards, paged as the grid's end comes into view. While the first page
// loads with nothing recorded it shows ten redacted placeholder cards and answers no click. A card's
// openDetails pushes the plugin's page on the page's own navigation; a failed load shows the alert.
class CategoryDetailsComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = CategoryDetailsRouting::Route;
    static constexpr std::size_t placeholderCount = 10;

    struct Props {
        std::optional<Category> category;
        unaflow::Binding<PluginSortedType> sortBy = unaflow::Binding<PluginSortedType>::constant(PluginSortedType::newest);
        std::vector<Plugin::Id> plugins;
        std::function<std::optional<Plugin>(const Plugin::Id&)> pluginById;
        bool isFirstLoading = false;
        std::function<void()> loadMoreAction;
        unaflow::Router<CategoryDetailsRoutingViews> router;
        MakeCatalogPluginsGrid makePluginsGrid;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus());
        std::shared_ptr<unaflow::Executor> main;

        // What the closures and bindings answered when the props were made.
        PluginSortedType sortByValue = PluginSortedType::newest;
        std::vector<Plugin> pluginValues;
        AlertStatus alert;

        friend bool operator==(const Props& a, const Props& b) {
            return a.category == b.category && a.plugins == b.plugins && a.isFirstLoading == b.isFirstLoading &&
                   a.sortByValue == b.sortByValue && a.pluginValues == b.pluginValues && a.alert == b.alert;
        }
    };

    CategoryDetailsComponent();
    ~CategoryDetailsComponent() override;

    void setProps(const Props& props);
    const Props& props() const { return props_; }

    const std::optional<Route>& presentRoute() const { return presentRoute_; }
    CatalogListPage* page() const { return page_; }
    PluginsGrid* grid() const { return grid_; }
    CatalogSortPicker* picker() const { return picker_; }
    bool showsPlaceholders() const { return showsPlaceholders_; }

private:
    QWidget* buildPage();
    void refreshPage();
    std::vector<Plugin> shownPlugins() const;

    Props props_;
    bool hasProps_ = false;
    bool showsPlaceholders_ = false;
    std::optional<Route> presentRoute_;

    QVBoxLayout* outer_ = nullptr;
    StackNavigationView<CategoryDetailsRoutingViews>* navigation_ = nullptr;
    QPointer<CatalogListPage> page_;
    QPointer<PluginsGrid> grid_;
    QPointer<CatalogSortPicker> picker_;
    QPointer<CatalogRedaction> redaction_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
