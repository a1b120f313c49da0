#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QPointer>
#include <QWidget>

#include "Code/Common/CustomViews/UI/SectionView.h"
#include "Code/Common/Models/MainCatalogRouting.h"
#include "Code/Common/Models/PluginType.h"
#include "Code/Common/Models/Section.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Modules/MainCatalog/UI/MainCatalogRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QScrollArea;
class QVBoxLayout;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

class CatalogRedaction;

// The start page of the catalog: the header, then the backend's sections one below the other,
// inside the catalog's own navigation that pushes a plugin's, a category's or a section's page.
// While the first page loads it shows the five placeholder sections, redacted, and nothing in them
// answers a click. The last section asks for the next page each time it comes into view.
class MainCatalogComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = MainCatalogRouting::Route;
    using MakeSection = std::function<QWidget*(const Section&, SectionView::Actions, const QFont&)>;

    struct Props {
        std::vector<Section::Id> sections;
        std::function<std::optional<Section>(const Section::Id&)> sectionById;
        bool isFirstLoading = false;
        std::function<void()> loadMoreAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus());
        std::function<void(PluginType)> updateSideBarSegment;
        unaflow::Binding<std::optional<Route>> presentRoute = unaflow::Binding<std::optional<Route>>::constant(std::nullopt);
        unaflow::Router<MainCatalogRoutingViews> router;
        // Makes one section row; its cards follow the store themselves, which only the container holds.
        MakeSection makeSection;
        // Where the alert's dismissal is written from.
        std::shared_ptr<unaflow::Executor> main;

        // What the closures and bindings answered when the props were made.
        std::vector<Section> sectionValues;
        AlertStatus alert;
        std::optional<Route> presentRouteValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.sections == b.sections && a.isFirstLoading == b.isFirstLoading && a.sectionValues == b.sectionValues &&
                   a.alert == b.alert && a.presentRouteValue == b.presentRouteValue;
        }
    };

    MainCatalogComponent();
    ~MainCatalogComponent() override;

    void setProps(const Props& props);
    const Props& props() const { return props_; }

    // The rows on screen, in order, and whether they are the placeholders.
    const std::vector<QPointer<QWidget>>& rows() const { return rows_; }
    bool showsPlaceholders() const { return showsPlaceholders_; }
    QWidget* sectionsColumn() const { return sectionsColumn_; }
    QScrollArea* scrollArea() const { return scroll_; }
    StackNavigationView<MainCatalogRoutingViews>* navigation() const { return navigation_; }
    // Asks for more when the last section is in view and was not before.
    void checkLastSectionAppeared();

private:
    QWidget* buildPage();
    void rebuildRows();
    SectionView::Actions rowActions(const Section::Id& id);

    Props props_;
    bool hasProps_ = false;
    bool showsPlaceholders_ = false;
    std::vector<Section> shownSections_;
    std::vector<QPointer<QWidget>> rows_;
    std::optional<Section::Id> lastAppeared_;

    QVBoxLayout* outer_ = nullptr;
    StackNavigationView<MainCatalogRoutingViews>* navigation_ = nullptr;
    QPointer<QScrollArea> scroll_;
    QPointer<QWidget> sectionsColumn_;
    QPointer<QVBoxLayout> sectionsLayout_;
    CatalogRedaction* redaction_ = nullptr;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
