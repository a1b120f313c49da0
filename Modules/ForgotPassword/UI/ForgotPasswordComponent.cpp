#include "Modules/ForgotPassword/UI/ForgotPasswordComponent.h"

#include <utility>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>  // AlertPresenter.h keeps a QPointer to one
#include <QPointer>
#include <QTimer>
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
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

using AccessibilityIds::ForgotPassword;
using AccessibilityIds::ForgotPasswordTextField;

ForgotPasswordComponent::ForgotPasswordComponent() {
    accountscreen::fillBackground(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    form_ = new TextForm([this](Validating&) { return buildContent(); }, this);
    layout->addStretch(1);
    layout->addWidget(form_);
    layout->addStretch(1);

    messages_ = form_->validating().changed.publisher().sink([this](std::monostate) { refreshField(); });
    refreshField();
}

ForgotPasswordComponent::~ForgotPasswordComponent() = default;

QWidget* ForgotPasswordComponent::buildContent() {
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
    auto* fields = new QWidget(content);
    fields->setFixedWidth(fieldsWidth);
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(spacing);
    emailField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*emailField_, ForgotPasswordTextField::emailTextField);
    fieldColumn->addWidget(emailField_);
    emailInput_ = accountscreen::inputOf(*emailField_);
    if (emailInput_) {
        emailInput_->installEventFilter(this);
        connect(emailInput_, &QLineEdit::returnPressed, this, [this] { resetPassword(); });
    }
    resetButton_ = new StyledButton(MainButtonStyle(true), accountscreen::localizedText("forgotPassword_resetButtonTitle"), fields);
    AccessibilityIds::setAccessiblityId(*resetButton_, ForgotPassword::buttonForResetPassword);
    resetButton_->setAction([this] { resetPassword(); });
    fieldColumn->addWidget(resetButton_);
    column->addWidget(fields, 0, Qt::AlignHCenter);

    auto* toSignIn = new StyledButton(PlainButtonStyle(true), accountscreen::localizedText("forgotPassword_backToSignIn"), content);
    AccessibilityIds::setAccessiblityId(*toSignIn, ForgotPassword::buttonToSignIn);
    toSignIn->setAction([this] {
        if (props_ && props_->signInAction) props_->signInAction();
    });
    column->addWidget(toSignIn, 0, Qt::AlignHCenter);
    return content;
}

void ForgotPasswordComponent::setProps(const Props& props) {
    const bool first = !props_;
    props_ = props;
    resetButton_->setButtonStyle(MainButtonStyle(true, props_->isLoaderPresented.get()));
    if (first && props_->main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    if (alert_) alert_->reconcile();
}

void ForgotPasswordComponent::refreshField() {
    if (!emailField_) return;  // still building the content
    AuthTextField::Props props;
    props.title = platform::Localizer::localized("signUp_email");
    props.text = accountscreen::localText(email_);
    props.placeholder = platform::Localizer::localized("signUp_email_placeholder");
    props.error = form_->validating().emailError();
    props.isFocused = focusedField_ == Field::email;
    props.eyeButtonHidden = false;
    props.onFocusChange = [self = QPointer<ForgotPasswordComponent>(this)](bool focused) {
        if (!self) return;
        if (focused) {
            self->focusedField_ = Field::email;
        } else {
            self->focusedField_.reset();
        }
        self->refreshField();
    };
    emailField_->setProps(std::move(props));
}

void ForgotPasswordComponent::focus(std::optional<Field> field) {
    focusedField_ = field;
    if (field && emailInput_) {
        emailInput_->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* current = focusWidget()) {
        current->clearFocus();
    }
    refreshField();
}

void ForgotPasswordComponent::resetPassword() {
    const bool valid = form_->validate({Validating::ValidationType::email(email_)}, TextForm::Animation::easeInOut);
    if (!valid || !props_) return;  // the focus stays where it is
    // Editing ends after both dispatches, as a click elsewhere would end it.
    QTimer::singleShot(0, this, [self = QPointer<ForgotPasswordComponent>(this)] {
        if (!self) return;
        if (QWidget* current = self->window()->focusWidget()) current->clearFocus();
        self->focusedField_.reset();
        self->refreshField();
    });
    props_->email.set(email_);
    if (props_->forgotAction) props_->forgotAction();
}

void ForgotPasswordComponent::dismiss() {
    if (props_ && props_->dismissAction) props_->dismissAction();
}

void ForgotPasswordComponent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focus(std::nullopt);
}

void ForgotPasswordComponent::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ForgotPasswordComponent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == emailInput_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloom
