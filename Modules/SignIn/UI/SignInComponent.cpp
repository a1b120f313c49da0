/*
 * Builds the sign-in screen and passes the user's input to the store through its props. The
 * widgets are created once; after that setProps brings in store state, while refreshFields redraws
 * both fields from the local texts, the focused field and the validation messages. Typed text
 * stays in email_ and password_, and signIn is the one place that copies it into the bindings.
 */
#include "Modules/SignIn/UI/SignInComponent.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/SignIn.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/AccountKit/UI/AccountScreenParts.h"
#include "Modules/Validation/UI/TextForm.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::SignIn;

// The form is built here and not in a base constructor, because a virtual call made there would
// not reach this class's overrides. The member pointers are already null at this point, which
// refreshFields relies on.
SignInComponent::SignInComponent() { buildForm(); }

QWidget* SignInComponent::buildContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    const auto header = accountscreen::header(content, "signIn_title", "signIn_description", descriptionWidth, [this] { dismiss(); });
    AccessibilityIds::setAccessiblityId(*header.close, SignIn::buttonForDismiss);
    AccessibilityIds::setAccessiblityScreen(*header.title, AccessibilityIds::Screens::signIn);
    header.description->setObjectName(QStringLiteral("signInDescription"));
    column->addWidget(header.widget);

    // The fields and the sign-in button, exactly fieldsWidth wide.
    const auto fieldsColumn = accountscreen::fieldsColumn(content, fieldsWidth, spacing);
    QWidget* fields = fieldsColumn.widget;
    QVBoxLayout* fieldColumn = fieldsColumn.layout;
    emailField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*emailField_, SignIn::emailTextField);
    passwordField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*passwordField_, SignIn::passwordTextField);
    fieldColumn->addWidget(emailField_);
    fieldColumn->addWidget(passwordField_);
    // findChild gives null when no child has this name, so each later use of the two inputs checks
    // the pointer first.
    emailInput_ = emailField_->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput"));
    passwordInput_ = passwordField_->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput"));
    watchInputs({emailInput_, passwordInput_});
    // Passing the screen as context ends the connection when the screen is destroyed, so the
    // lambda never runs on a dead object.
    if (emailInput_) connect(emailInput_, &QLineEdit::returnPressed, this, [this] { focus(Field::password); });
    if (passwordInput_) connect(passwordInput_, &QLineEdit::returnPressed, this, [this] { signIn(); });
    signInButton_ = new StyledButton(MainButtonStyle(true), accountscreen::localizedText("signIn_action"), fields);
    AccessibilityIds::setAccessiblityId(*signInButton_, SignIn::buttonForSignIn);
    // The button and the Return key share signIn, so both go through the same validation.
    signInButton_->setAction([this] { signIn(); });
    fieldColumn->addWidget(signInButton_);
    column->addWidget(fields, 0, Qt::AlignHCenter);

    // The lambda looks up props_ at the time of the click. It therefore uses the latest action,
    // and does nothing before the first setProps or when the action is empty.
    auto* toSignUp = accountscreen::questionRow(column, content, "signIn_questionText", "signIn_signUpButtonTitle", [this] {
        if (props_ && props_->signUpAction) props_->signUpAction();
    });
    AccessibilityIds::setAccessiblityId(*toSignUp, SignIn::buttonToSignUp);

    auto* toForgot = new StyledButton(PlainButtonStyle(true), accountscreen::localizedText("signIn_forgotPasswordButtonTitle"), content);
    AccessibilityIds::setAccessiblityId(*toForgot, SignIn::buttonToForgotPassword);
    toForgot->setAction([this] {
        if (props_ && props_->forgotAction) props_->forgotAction();
    });
    column->addWidget(toForgot, 0, Qt::AlignHCenter);
    return content;
}

// The props are stored first because the lines below, and the click handlers later, read them from
// props_. The button must exist by now, which the constructor sees to.
void SignInComponent::setProps(const Props& props) {
    props_ = props;
    // The spinner state is read from the binding on each call, so a change shows up only when
    // setProps runs again.
    signInButton_->setButtonStyle(MainButtonStyle(true, props_->isLoaderPresented.get()));
    presentAlert(props_->alertStatus, props_->main);
}

void SignInComponent::refreshFields() {
    // The fields are created one after the other, so a refresh in between could find just one of
    // them.
    if (!emailField_ || !passwordField_) return;  // still building the content
    const Validating& validating = textForm()->validating();
    // Holds what the two fields have in common. An empty focusedField_ equals no field, so with no
    // focus both get isFocused false.
    const auto fieldProps = [this](Field field) {
        AuthTextField::Props props;
        props.isFocused = focusedField_ == field;
        props.eyeButtonHidden = false;
        props.onFocusChange = followFocus(focusedField_, field);
        return props;
    };
    AuthTextField::Props email = fieldProps(Field::email);
    email.title = platform::Localizer::localized("signUp_email");
    email.text = accountscreen::localText(email_);
    email.placeholder = platform::Localizer::localized("signUp_email_placeholder");
    email.error = validating.emailError();
    emailField_->setProps(std::move(email));

    AuthTextField::Props password = fieldProps(Field::password);
    password.title = platform::Localizer::localized("signUp_password");
    password.text = accountscreen::localText(password_);
    password.placeholder = platform::Localizer::localized("signUp_password_placeholder");
    // The password is checked with the not-blank rule, whose message is the first-name one.
    password.error = validating.firstNameError();
    password.contentType = TextContentType::password;
    passwordField_->setProps(std::move(password));
}

// The new field is recorded before the input takes the focus, so code that runs during the focus
// change already sees it. The refresh at the end updates both fields even when the input is null.
void SignInComponent::focus(Field field) {
    focusedField_ = field;
    if (QLineEdit* input = field == Field::email ? emailInput_ : passwordInput_) input->setFocus(Qt::OtherFocusReason);
    refreshFields();
}

void SignInComponent::signIn() {
    endEditingLater();
    // Both texts are checked in one call. With a valid address and an empty password the result is
    // false: the password's message appears and the store keeps its earlier values.
    const bool valid = textForm()->validate(
        {Validating::ValidationType::email(email_), Validating::ValidationType::firstName(password_)}, TextForm::Animation::easeInOut);
    if (!valid || !props_) return;
    // The texts must be written before the action runs, since SignInMiddleware reads them from the
    // form once the flow is loading. In the other order the request could carry old credentials.
    props_->email.set(email_);
    props_->password.set(password_);
    if (props_->signInAction) props_->signInAction();
}

void SignInComponent::dismiss() {
    if (props_ && props_->dismissAction) props_->dismissAction();
}

}  // namespace tessaloom
