#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "Modules/SignUp/UI/SignUpRoutingViews.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLineEdit;

namespace unaflow {
class AlertPresenter;
}  // namespace unaflow

namespace tessaloom {

class AuthTextField;
class StyledButton;
class TextForm;

// The sign-up screen: logo, title and description; the e-mail, password and repeated-password
// fields; the create button; the way to sign-in. What the user types stays in the screen until a
// valid submit: the address must pass the e-mail rule, the password the length rule and the
// repetition must equal it. A valid submit writes the e-mail address, the password and the
// repetition through the props and then runs signUpAction; an invalid one shows the messages under
// the fields and dispatches nothing. Return moves from the e-mail field to the password, from there
// to the repetition, and submits in the repetition. Esc and the close button run dismissAction. The
// button shows a spinner while isLoaderPresented and stays enabled.
class SignUpComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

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
    ~SignUpComponent() override;

    void setProps(const Props& props);

    const std::optional<Field>& focusedField() const { return focusedField_; }
    TextForm* textForm() const { return form_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildContent();
    void refreshFields();
    void focus(std::optional<Field> field);
    void signUp();
    void dismiss();

    std::optional<Props> props_;
    std::string email_;
    std::string password_;
    std::string confirm_;
    std::optional<Field> focusedField_;

    TextForm* form_ = nullptr;
    AuthTextField* emailField_ = nullptr;
    AuthTextField* passwordField_ = nullptr;
    AuthTextField* confirmField_ = nullptr;
    QLineEdit* emailInput_ = nullptr;
    QLineEdit* passwordInput_ = nullptr;
    QLineEdit* confirmInput_ = nullptr;
    StyledButton* signUpButton_ = nullptr;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
    unaflow::Cancellable messages_;  // the fields follow the validation messages
};

}  // namespace tessaloom
