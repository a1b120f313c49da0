/*
 * Builds the password-reset screen and keeps the typed address in email_ until it is submitted.
 * setProps() takes in what the store says (loader and alert), while refreshFields() redraws the
 * field from local state: the text, the validation message and the focus. The reset button and
 * Return both lead to resetPassword(), which validates, writes the address through the props and
 * then runs forgotAction. The widgets exist before the first props arrive, so each handler checks
 * props_ when it runs.
 */
#include "Modules/ForgotPassword/UI/ForgotPasswordComponent.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "AccessibilityIds/AuthTextFields.h"
#include "AccessibilityIds/ForgotPassword.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/AccountKit/UI/AccountScreenParts.h"
#include "Modules/Validation/UI/TextForm.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::ForgotPassword;
using AccessibilityIds::ForgotPasswordTextField;

// The form is built from this constructor because virtual calls made during the base's constructor
// would not reach this class's overrides.
ForgotPasswordComponent::ForgotPasswordComponent() { buildForm(); }

QWidget* ForgotPasswordComponent::buildContent() {
    // It has no parent here, so the caller takes it over; the widgets below are made inside it and
    // go with it.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    const auto header =
        accountscreen::header(content, "forgotPassword_title", "forgotPassword_description", descriptionWidth, [this] { dismiss(); });
    AccessibilityIds::setAccessiblityId(*header.close, ForgotPassword::buttonForDismiss);
    AccessibilityIds::setAccessiblityScreen(*header.title, AccessibilityIds::Screens::forgotPassword);
    column->addWidget(header.widget);

    // The field and the reset button, exactly fieldsWidth wide.
    const auto fieldsColumn = accountscreen::fieldsColumn(content, fieldsWidth, spacing);
    QWidget* fields = fieldsColumn.widget;
    QVBoxLayout* fieldColumn = fieldsColumn.layout;
    emailField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*emailField_, ForgotPasswordTextField::emailTextField);
    fieldColumn->addWidget(emailField_);
    emailInput_ = accountscreen::inputOf(*emailField_);
    watchInputs({emailInput_});
    // Return takes the same path as the button, so it cannot skip the validation.
    if (emailInput_) connect(emailInput_, &QLineEdit::returnPressed, this, [this] { resetPassword(); });
    resetButton_ = new StyledButton(MainButtonStyle(true), accountscreen::localizedText("forgotPassword_resetButtonTitle"), fields);
    AccessibilityIds::setAccessiblityId(*resetButton_, ForgotPassword::buttonForResetPassword);
    resetButton_->setAction([this] { resetPassword(); });
    fieldColumn->addWidget(resetButton_);
    column->addWidget(fields, 0, Qt::AlignHCenter);

    auto* toSignIn = new StyledButton(PlainButtonStyle(true), accountscreen::localizedText("forgotPassword_backToSignIn"), content);
    AccessibilityIds::setAccessiblityId(*toSignIn, ForgotPassword::buttonToSignIn);
    // The props are looked up at the click and not captured now: none are set yet, and later ones
    // may carry another action.
    toSignIn->setAction([this] {
        if (props_ && props_->signInAction) props_->signInAction();
    });
    column->addWidget(toSignIn, 0, Qt::AlignHCenter);
    return content;
}

void ForgotPasswordComponent::setProps(const Props& props) {
    props_ = props;
    // The loader flag is read once and copied into the style, so a later change of the flow shows
    // only with the next setProps().
    resetButton_->setButtonStyle(MainButtonStyle(true, props_->isLoaderPresented.get()));
    presentAlert(props_->alertStatus, props_->main);
}

void ForgotPasswordComponent::refreshFields() {
    if (!emailField_) return;  // still building the content
    AuthTextField::Props props;
    props.title = platform::Localizer::localized("signUp_email");
    props.text = accountscreen::localText(email_);
    props.placeholder = platform::Localizer::localized("signUp_email_placeholder");
    props.error = textForm()->validating().emailError();
    // focusedField_ is an optional: while it is empty the comparison is false and the field is
    // drawn without focus.
    props.isFocused = focusedField_ == Field::email;
    props.eyeButtonHidden = false;
    props.onFocusChange = followFocus(focusedField_, Field::email);
    emailField_->setProps(std::move(props));
}

void ForgotPasswordComponent::resetPassword() {
    // Validation comes before the check of props_, so a bad address gets its message even when
    // there is nothing to dispatch to.
    const bool valid = textForm()->validate({Validating::ValidationType::email(email_)}, TextForm::Animation::easeInOut);
    if (!valid || !props_) return;  // the focus stays where it is
    endEditingLater();  // after both dispatches below
    props_->email.set(email_);
    if (props_->forgotAction) props_->forgotAction();
}

// Before the first props, or with no dismissAction given, a dismissal does nothing.
void ForgotPasswordComponent::dismiss() {
    if (props_ && props_->dismissAction) props_->dismissAction();
}

}  // namespace tessaloom
