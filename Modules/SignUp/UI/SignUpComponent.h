#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/UI/AccountScreen.h"
#include "Modules/SignUp/UI/SignUpRoutingViews.h"
#include "Unaflow/flows/Router.h"

class QLineEdit;

namespace tessaloom {

class AuthTextField;
class StyledButton;

// The sign-up screen: logo, title and description; the e-mail, password and repeated-password
// fields; the create button; the way to sign-in. What the user types stays in the screen until a
// valid submit: the address must pass the e-mail rule, the password the length rule and the
// repetition must equal it. A valid submit writes the e-mail address, the password and the
// repetition through the props and then runs signUpAction; an invalid one shows the messages under
// the fields and dispatches nothing. Return moves from the e-mail field to the password, from there
// to the repetition, and submits in the repetition. Esc and the close button run dismissAction. The
// button shows a spinner while isLoaderPresented and stays enabled.
class SignUpComponent final : public AccountScreen {
public:
    enum class Field { email, password, confirm };

    struct Props {
        unaflow::Binding<std::string> email = unaflow::Binding<std::string>::constant({});
        unaflow::Binding<std::string> password = unaflow::Binding<std::string>::constant({});
        unaflow::Binding<std::string> name = unaflow::Binding<std::string>::constant({});  // not shown
        unaflow::Binding<std::string> confirm = unaflow::Binding<std::string>::constant({});
        unaflow::Binding<bool> isLoaderPresented = unaflow::Binding<bool>::constant(false);
        std::function<void()> signUpAction;
        std::function<void()> signInAction;
        std::function<void()> dismissAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        unaflow::Router<SignUpRoutingViews> router;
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

    SignUpComponent();

    void setProps(const Props& props);

    const std::optional<Field>& focusedField() const { return focusedField_; }

protected:
    QWidget* buildContent() override;
    void refreshFields() override;
    void resetFocusedField() override { focusedField_.reset(); }
    void dismiss() override;

private:
    void focus(Field field);
    void signUp();

    std::optional<Props> props_;
    std::string email_;
    std::string password_;
    std::string confirm_;
    std::optional<Field> focusedField_;

    AuthTextField* emailField_ = nullptr;
    AuthTextField* passwordField_ = nullptr;
    AuthTextField* confirmField_ = nullptr;
    QLineEdit* emailInput_ = nullptr;
    QLineEdit* passwordInput_ = nullptr;
    QLineEdit* confirmInput_ = nullptr;
    StyledButton* signUpButton_ = nullptr;
};

}  // namespace tessaloom
