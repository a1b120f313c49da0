#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/Models/Section.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Modules/MainCatalog/UI/CatalogPageParts.h"
#include "Modules/SectionDetails/UI/SectionDetailsRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QVBoxLayout;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {


// One catalog section's page: its name as the title, the sort picker, and all its items, paged as
// the grid's end comes into view: plugin cards for a plugins section, category cards for a
// categories section (items of the other kind left out), nothing below the title for a section of
// unknown kind. Nothing answers a click while the first page loads with nothing shown. A plugin's
// openDetails or a category card pushes that page on the page's own navigation; a failed load
// shows the alert.
class SectionDetailsComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = SectionDetailsRouting::Route;

    struct Props {
        std::optional<Section> section;
        unaflow::Binding<PluginSortedType> sortBy = unaflow::Binding<PluginSortedType>::constant(PluginSortedType::newest);
        std::vector<SectionItem::Id> items;
        std::function<std::optional<SectionItem>(const SectionItem::Id&)> sectionItemById;
        bool isFirstLoading = false;
        std::function<void()> loadMoreAction;
        unaflow::Router<SectionDetailsRoutingViews> router;
        MakeCatalogPluginsGrid makePluginsGrid;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus());
        std::shared_ptr<unaflow::Executor> main;

        // What the closures and bindings answered when the props were made.
        PluginSortedType sortByValue = PluginSortedType::newest;
        std::vector<SectionItem> itemValues;
        AlertStatus alert;

        friend bool operator==(const Props& a, const Props& b) {
            return a.section == b.section && a.items == b.items && a.isFirstLoading == b.isFirstLoading &&
                   a.sortByValue == b.sortByValue && a.itemValues == b.itemValues && a.alert == b.alert;
        }
    };

    SectionDetailsComponent();
    ~SectionDetailsComponent() override;

    void setProps(const Props& props);
    const Props& props() const { return props_; }

    const std::optional<Route>& presentRoute() const { return presentRoute_; }
    CatalogListPage* page() const { return page_; }
    PluginsGrid* pluginsGrid() const { return plugins_; }
    CategoriesGrid* categoriesGrid() const { return categories_; }
    CatalogSortPicker* picker() const { return picker_; }

private:
    QWidget* buildPage();
    void refreshPage();
    void present(const Route& route);

    Props props_;
    bool hasProps_ = false;
    std::optional<Route> presentRoute_;
    std::optional<SectionType> bodyType_;

    QVBoxLayout* outer_ = nullptr;
    StackNavigationView<SectionDetailsRoutingViews>* navigation_ = nullptr;
    QPointer<CatalogListPage> page_;
    QPointer<PluginsGrid> plugins_;
    QPointer<CategoriesGrid> categories_;
    QPointer<CatalogSortPicker> picker_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
