/*
 * Builds the sign-up screen and hands a valid registration to the store. Return leads from e-mail
 * to password to confirmation and then submits. The typed texts are kept in the component;
 * refreshFields combines them with focus and validation messages, and signUp writes them to the
 * bindings once the rules pass. The props supply the store's side: bindings, actions and the
 * alert.
 */
#include "Modules/SignUp/UI/SignUpComponent.h"

#include <array>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "AccessibilityIds/AuthTextFields.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/SignUp.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/AccountKit/UI/AccountScreenParts.h"
#include "Modules/Validation/UI/TextForm.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::SignUp;
using AccessibilityIds::SignUpTextField;

// Building belongs in this constructor, since during a base constructor virtual calls don't yet
// reach the overrides here.
SignUpComponent::SignUpComponent() { buildForm(); }

QWidget* SignUpComponent::buildContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    // The close button calls dismiss, which looks up the action when clicked, so the header can be
    // built before there are props.
    const auto header = accountscreen::header(content, "signUp_title", "signUp_description", descriptionWidth, [this] { dismiss(); });
    AccessibilityIds::setAccessiblityId(*header.close, SignUp::buttonForDismiss);
    AccessibilityIds::setAccessiblityScreen(*header.title, AccessibilityIds::Screens::signUp);
    column->addWidget(header.widget);

    // The three fields and the create button, exactly fieldsWidth wide.
    const auto fieldsColumn = accountscreen::fieldsColumn(content, fieldsWidth, spacing);
    QWidget* fields = fieldsColumn.widget;
    QVBoxLayout* fieldColumn = fieldsColumn.layout;
    emailField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*emailField_, SignUpTextField::emailTextField);
    passwordField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*passwordField_, SignUpTextField::passwordTextField);
    confirmField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*confirmField_, SignUpTextField::confirmPasswordTextField);
    // The order of this list is the order of the fields on the screen, and it matches the path of
    // the Return key below.
    for (AuthTextField* field : {emailField_, passwordField_, confirmField_}) fieldColumn->addWidget(field);
    // The inputs are kept apart from their fields because Return and the keyboard focus are
    // handled on the line edit itself. Each is checked for null before use.
    emailInput_ = accountscreen::inputOf(*emailField_);
    passwordInput_ = accountscreen::inputOf(*passwordField_);
    confirmInput_ = accountscreen::inputOf(*confirmField_);
    watchInputs({emailInput_, passwordInput_, confirmInput_});
    if (emailInput_) connect(emailInput_, &QLineEdit::returnPressed, this, [this] { focus(Field::password); });
    if (passwordInput_) connect(passwordInput_, &QLineEdit::returnPressed, this, [this] { focus(Field::confirm); });
    // The last field submits through the same method as the button, so neither way skips
    // validation.
    if (confirmInput_) connect(confirmInput_, &QLineEdit::returnPressed, this, [this] { signUp(); });
    signUpButton_ = new StyledButton(MainButtonStyle(true), accountscreen::localizedText("signUp_create"), fields);
    AccessibilityIds::setAccessiblityId(*signUpButton_, SignUp::buttonForSignUp);
    signUpButton_->setAction([this] { signUp(); });
    fieldColumn->addWidget(signUpButton_);
    column->addWidget(fields, 0, Qt::AlignHCenter);

    // Reads props_ when clicked, so a later setProps can replace the action without rebuilding the
    // row.
    auto* toSignIn = accountscreen::questionRow(column, content, "signUp_questionText", "signUp_logInButtonTitle", [this] {
        if (props_ && props_->signInAction) props_->signInAction();
    });
    AccessibilityIds::setAccessiblityId(*toSignIn, SignUp::buttonToSignIn);
    return content;
}

// props_ is assigned first because both the button style and the alert are taken from it. The
// typed texts are left alone, so new props don't undo what the user has entered.
void SignUpComponent::setProps(const Props& props) {
    props_ = props;
    signUpButton_->setButtonStyle(MainButtonStyle(true, props_->isLoaderPresented.get()));
    presentAlert(props_->alertStatus, props_->main);
}

void SignUpComponent::refreshFields() {
    // All three pointers are tested because the fields are created in turn, and a refresh may come
    // before the last one exists.
    if (!emailField_ || !passwordField_ || !confirmField_) return;  // still building the content
    const Validating& validating = textForm()->validating();
    // Builds the props of one field from its own parts. The text comes as a non-const reference to
    // the member itself, so localText is given the stored string and not a copy local to this
    // lambda.
    const auto fieldProps = [this](Field field, const char* title, std::string& text, const char* placeholder,
                                   const Validating::Message& error) {
        AuthTextField::Props props;
        props.title = platform::Localizer::localized(title);
        props.text = accountscreen::localText(text);
        props.placeholder = platform::Localizer::localized(placeholder);
        props.error = error;
        props.isFocused = focusedField_ == field;
        props.eyeButtonHidden = false;
        // The e-mail field keeps the default content type; the password and its confirmation are
        // both marked as passwords.
        if (field != Field::email) props.contentType = TextContentType::password;
        props.onFocusChange = followFocus(focusedField_, field);
        return props;
    };
    emailField_->setProps(fieldProps(Field::email, "signUp_email", email_, "signUp_email_placeholder", validating.emailError()));
    passwordField_->setProps(
        fieldProps(Field::password, "signUp_password", password_, "signUp_password_placeholder", validating.passwordError()));
    confirmField_->setProps(fieldProps(Field::confirm, "signUp_repeatPassword", confirm_, "signUp_repeatPassword_placeholder",
                                       validating.confirmPasswordError()));
}

// Recording the field first means that code reacting to the focus change finds the new value. The
// closing refresh passes it to the fields, also when there is no input to focus.
void SignUpComponent::focus(Field field) {
    focusedField_ = field;
    // The enum value is the index, so the array must list the inputs in the order of Field: a
    // field with value 1 picks passwordInput_. Reordering one without the other would focus the
    // wrong input.
    if (QLineEdit* input = std::array{emailInput_, passwordInput_, confirmInput_}[static_cast<std::size_t>(field)]) {
        input->setFocus(Qt::OtherFocusReason);
    }
    refreshFields();
}

// Submits the typed texts. After a failed validation, or before the first props, it returns
// without touching the bindings, so the form in the store never receives a half-checked set.
void SignUpComponent::signUp() {
    endEditingLater();
    // The confirmation rule gets both password texts because it compares one with the other; the
    // three rules are checked in a single call.
    const bool valid = textForm()->validate({Validating::ValidationType::email(email_), Validating::ValidationType::password(password_),
                                             Validating::ValidationType::confirmPassword(password_, confirm_)},
                                            TextForm::Animation::easeInOut);
    if (!valid || !props_) return;
    // All three writes come before the action, because SignUpMiddleware takes the texts from the
    // form when the flow turns to loading. A write after the action could miss the request.
    props_->email.set(email_);
    props_->password.set(password_);
    props_->confirm.set(confirm_);
    if (props_->signUpAction) props_->signUpAction();
}

// Does nothing until props with a dismissAction have arrived.
void SignUpComponent::dismiss() {
    if (props_ && props_->dismissAction) props_->dismissAction();
}

}  // namespace tessaloom
