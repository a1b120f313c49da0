#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/UI/AccountScreen.h"
#include "Modules/SignIn/UI/SignInRoutingViews.h"
#include "Unaflow/flows/Router.h"

class QLineEdit;

namespace tessaloom {

class AuthTextField;
class StyledButton;

// The sign-in screen: logo, title and description; the e-mail and password fields; the sign-in
// button; the way to sign-up and to the password reset. What the user types stays in the screen
// until a valid submit: the e-mail address must pass the e-mail rule and the password must only be
// non-empty (its message shows under the password field). A valid submit writes the e-mail address,
// then the password, through the props and then runs signInAction; an invalid one shows the messages
// and dispatches nothing. Return in the e-mail field moves to the password, Return in the password
// field submits; Esc and the close button run dismissAction. The button shows a spinner while
// isLoaderPresented and stays enabled.
class SignInComponent final : public AccountScreen {
public:
    enum class Field { email, password };

    struct Props {
        unaflow::Binding<std::string> email = unaflow::Binding<std::string>::constant({});
        unaflow::Binding<std::string> password = unaflow::Binding<std::string>::constant({});
        unaflow::Binding<bool> isLoaderPresented = unaflow::Binding<bool>::constant(false);
        std::function<void()> signInAction;
        std::function<void()> signUpAction;
        std::function<void()> forgotAction;
        std::function<void()> dismissAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        unaflow::Router<SignInRoutingViews> router;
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

    SignInComponent();

    void setProps(const Props& props);

    const std::optional<Field>& focusedField() const { return focusedField_; }

protected:
    QWidget* buildContent() override;
    void refreshFields() override;
    void resetFocusedField() override { focusedField_.reset(); }
    void dismiss() override;

private:
    void focus(Field field);
    void signIn();

    std::optional<Props> props_;
    std::string email_;
    std::string password_;
    std::optional<Field> focusedField_;

    AuthTextField* emailField_ = nullptr;
    AuthTextField* passwordField_ = nullptr;
    QLineEdit* emailInput_ = nullptr;
    QLineEdit* passwordInput_ = nullptr;
    StyledButton* signInButton_ = nullptr;
};

}  // namespace tessaloom
