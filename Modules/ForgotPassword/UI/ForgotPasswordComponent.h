#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/UI/AccountScreen.h"
#include "Modules/ForgotPassword/UI/ForgotPasswordRoutingViews.h"
#include "Unaflow/flows/Router.h"

class QLineEdit;

namespace tessaloom {

class AuthTextField;
class StyledButton;

// The password-reset screen: logo, title and description; the e-mail field; the reset button; the
// way back to sign-in. The typed address stays in the screen until it passes the e-mail rule; then
// it is written through the props, as typed, and forgotAction runs. An invalid address shows its
// message under the field, leaves the focus where it is and dispatches nothing. Return in the field
// submits; Esc and the close button run dismissAction. The button shows a spinner while
// isLoaderPresented and stays enabled.
class ForgotPasswordComponent final : public AccountScreen {
public:
    enum class Field { email };

    struct Props {
        unaflow::Binding<std::string> email = unaflow::Binding<std::string>::constant({});
        unaflow::Binding<bool> isLoaderPresented = unaflow::Binding<bool>::constant(false);
        std::function<void()> forgotAction;
        std::function<void()> signInAction;
        std::function<void()> dismissAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        unaflow::Router<ForgotPasswordRoutingViews> router;
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;

        // What the bindings read when the props were made: props are new when these differ.
        bool isLoaderPresentedValue = false;
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.isLoaderPresentedValue == b.isLoaderPresentedValue && a.alertStatusValue == b.alertStatusValue;
        }
    };

    static constexpr int fieldsWidth = 320;
    static constexpr int spacing = 24;
    static constexpr int descriptionWidth = 440;

    ForgotPasswordComponent();

    void setProps(const Props& props);

    const std::optional<Field>& focusedField() const { return focusedField_; }

protected:
    QWidget* buildContent() override;
    void refreshFields() override;
    void resetFocusedField() override { focusedField_.reset(); }
    void dismiss() override;

private:
    void resetPassword();

    std::optional<Props> props_;
    std::string email_;
    std::optional<Field> focusedField_;

    AuthTextField* emailField_ = nullptr;
    QLineEdit* emailInput_ = nullptr;
    StyledButton* resetButton_ = nullptr;
};

}  // namespace tessaloom
