#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "Code/Common/Catalog/SettingsLink.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Modules/Information/InformationRouting.h"
#include "Modules/Information/UI/InformationRoutingViews.h"
#include "Platform/Workspace.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;
class QVBoxLayout;

namespace unaflow {
class AlertPresenter;
}  // namespace unaflow

namespace tessaloom {

class InformationRow;

// The information screen: the title "information_title" (Source Sans Pro Bold 50, grey90), then, in
// a block at most 444 points wide, one row per settings link titled with its name and the
// "information_licenses" row; inset 50 points left and right and 30 at the top, 12 points between
// the title and the rows. While the first page loads and no link is known, three placeholder rows
// stand above the licences row. A link's row opens the link's body in the browser through the
// workspace, which refuses anything but an http or https address with a host; a refusal, or a
// link missing from the lookup, opens nothing and logs one line. The licences row pushes the
// licences over the list (the stack's back control returns to the same rows). The screen's alert
// shows the bound status and writes the dismissal back.
class InformationComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = InformationRouting::Route;

    struct Props {
        // The loaded links' identifiers in the backend's order.
        std::vector<SettingsLink::Id> settingsLinks;
        std::function<std::optional<SettingsLink>(const SettingsLink::Id&)> settingsLinkById;
        // A page is loading while no link is known yet.
        bool isFirstLoading = false;
        std::function<void()> loadMoreAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        unaflow::Router<InformationRoutingViews> router;
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;
        // Opens the links; none opens nothing.
        std::shared_ptr<platform::Workspace> workspace;

        // What the lookup and the alert binding answered when the props were made.
        std::vector<SettingsLink> shownLinks;
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.settingsLinks == b.settingsLinks && a.isFirstLoading == b.isFirstLoading && a.shownLinks == b.shownLinks &&
                   a.alertStatusValue == b.alertStatusValue;
        }
    };

    static constexpr int maximumRowsWidth = 444;
    static constexpr int placeholderRows = 3;

    InformationComponent();
    ~InformationComponent() override;

    void setProps(const Props& props);

    // Shows the licences over the list, or the list again.
    void present(std::optional<Route> route);
    const std::optional<Route>& presentRoute() const { return presentRoute_; }

    StackNavigationView<InformationRoutingViews>* stack() const { return stack_; }
    QWidget* listPage() const { return list_; }
    std::vector<InformationRow*> rows() const;
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

private:
    QWidget* makeListPage();
    void rebuildRows();
    void open(const SettingsLink::Id& id) const;

    std::optional<Props> props_;
    std::optional<Route> presentRoute_;
    QPointer<QWidget> list_;
    QVBoxLayout* rowsLayout_ = nullptr;
    StackNavigationView<InformationRoutingViews>* stack_ = nullptr;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
