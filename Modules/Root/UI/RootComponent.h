#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "Modules/Root/MenuItem.h"
#include "Modules/Root/UI/RootRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QStackedLayout;

namespace unaflow {
class AlertPresenter;
}  // namespace unaflow

namespace tessaloom {

class LaunchAgentService;

// The root window's layout: the side bar on the left, the header bar over the content area, and the
// screen of the shown menu item on the "tlBackground" colour; or, instead of all of these, the
// captions tool. The window-wide alert is presented over whatever is shown.
//
// The content follows the selection one main-loop turn after it changes, with a short cross-fade;
// no selection leaves only the background. A click anywhere on a control that takes no keyboard
// focus ends the editing of a text field.
class RootComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

    struct Props {
        unaflow::Router<RootRoutingViews> router;
        unaflow::Binding<std::optional<MenuItem::Id>> selectedMenuItem;
        bool isUserLoggedIn = false;
        unaflow::Binding<bool> isCaptionsPresented;
        unaflow::Binding<AlertStatus> alertStatus;
        // Where the alert's dismissal is written from.
        std::shared_ptr<unaflow::Executor> main;

        // What the bindings read when the props were made: props are new when these differ.
        std::optional<MenuItem::Id> selectedMenuItemValue;
        bool isCaptionsPresentedValue = false;
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.selectedMenuItemValue == b.selectedMenuItemValue && a.isUserLoggedIn == b.isUserLoggedIn &&
                   a.isCaptionsPresentedValue == b.isCaptionsPresentedValue && a.alertStatusValue == b.alertStatusValue;
        }
    };

    static constexpr int minimumWidth = 1110;
    static constexpr int minimumHeight = 680;
    static constexpr int minimumContentWidth = 820;
    static constexpr int minimumContentHeight = 680;
    static constexpr int crossFadeMilliseconds = 180;

    RootComponent();
    ~RootComponent() override;

    void setProps(const Props& props);
    // The application's clean-up agent service, which the captions tool's "clear cache" keeps current.
    void setLaunchAgent(std::shared_ptr<LaunchAgentService> launchAgent) { launchAgent_ = std::move(launchAgent); }

    // The selection the content area shows now (it trails the props by one main-loop turn).
    const std::optional<MenuItem::Id>& shownMenuItem() const { return shown_; }
    // The screen in the content area, the side bar, the header bar, the captions tool (each null
    // when not built).
    QWidget* contentView() const { return content_; }
    QWidget* sideBarView() const { return sideBar_; }
    QWidget* headerBarView() const { return headerBar_; }
    QWidget* captionsView() const { return captions_; }
    QWidget* contentArea() const { return contentArea_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QWidget> build(const RootRouting::Route& route) const;
    void showWindowContent();
    void showCaptions();
    void scheduleFollowUp();
    void followSelection();
    void showSelected(bool animated);

    std::optional<Props> props_;
    std::shared_ptr<LaunchAgentService> launchAgent_;
    std::optional<MenuItem::Id> shown_ = MenuItem::Id{RootRouting::Route::mainCatalog()};
    bool followUpPending_ = false;

    QStackedLayout* pages_ = nullptr;
    QWidget* windowPage_ = nullptr;  // side bar, header and content; null while the captions show
    QWidget* captions_ = nullptr;
    QWidget* sideBar_ = nullptr;
    QWidget* headerBar_ = nullptr;
    QWidget* contentArea_ = nullptr;
    QStackedLayout* contentStack_ = nullptr;
    QPointer<QWidget> content_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
