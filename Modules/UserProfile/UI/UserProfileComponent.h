#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "Code/Common/Models/User.h"
#include "Modules/UserProfile/UI/UserProfileRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;

namespace unaflow {
class AlertPresenter;
}  // namespace unaflow

namespace tessaloom {

class AuthTextField;

// The profile screen: the title bar; the avatar; the first name with its edit button; the e-mail of
// the current account (empty without one) and a masked password, read-only, each with its edit
// button; sign-out; and account deletion in the warning colour. Each edit button shows its route's
// view from the router in a window-modal sheet (a dialog that closes with Esc); closing the sheet
// cancels nothing. Deleting first asks, through the screen's alert: Cancel does nothing, Delete runs
// deleteAction. Sign-out runs logoutAction and nothing else.
class UserProfileComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = UserProfileRouting::Route;

    struct Props {
        unaflow::Router<UserProfileRoutingViews> router;
        User user;
        std::function<void()> deleteAction;
        std::function<void()> logoutAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;
        // What the alert binding read when the props were made: props are new when it differs.
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.user == b.user && a.alertStatusValue == b.alertStatusValue;
        }
    };

    static constexpr int accountWidth = 320;
    static constexpr int nameWidth = 560;
    static constexpr const char* passwordMask = "********";

    UserProfileComponent();
    ~UserProfileComponent() override;

    void setProps(const Props& props);

    // The route whose sheet is shown, and the sheet.
    const std::optional<Route>& presentRoute() const { return presentRoute_; }
    QDialog* presentedSheet() const { return sheet_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

private:
    void present(Route route);
    void confirmDeletion();

    std::optional<Props> props_;
    std::optional<Route> presentRoute_;
    QPointer<QDialog> sheet_;
    QLabel* name_ = nullptr;
    AuthTextField* email_ = nullptr;
    AuthTextField* password_ = nullptr;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
