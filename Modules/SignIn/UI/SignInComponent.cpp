#include "Modules/SignIn/UI/SignInComponent.h"

#include <utility>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>  // AlertPresenter.h keeps a QPointer to one
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/SignIn.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/Validation/UI/TextForm.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

namespace {

using AccessibilityIds::SignIn;

QString localizedText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

QLabel* centredLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A binding to one of the screen's own texts: what the user types stays here until a valid submit.
unaflow::Binding<std::string> localText(std::string& text) {
    return unaflow::Binding<std::string>([&text] { return text; }, [&text](const std::string& value) { text = value; });
}

}  // namespace

SignInComponent::SignInComponent() {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, qColor("tlBackground"));
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    form_ = new TextForm([this](Validating&) { return buildContent(); }, this);
    // The content spans the whole width (the close button sits at the leading edge) and is centred
    // vertically.
    layout->addStretch(1);
    layout->addWidget(form_);
    layout->addStretch(1);

    messages_ = form_->validating().changed.publisher().sink([this](std::monostate) { refreshFields(); });
    refreshFields();
}

SignInComponent::~SignInComponent() = default;

QWidget* SignInComponent::buildContent() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    // Header: the close button at the leading edge with the logo over the same row, then the texts.
    auto* header = new QWidget(content);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    auto* topRow = new QWidget(header);
    auto* topGrid = new QGridLayout(topRow);
    topGrid->setContentsMargins(20, 0, 0, 30);
    auto* close = new CloseButton([this] { dismiss(); }, topRow);
    AccessibilityIds::setAccessiblityId(*close, SignIn::buttonForDismiss);
    topGrid->addWidget(close, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* logo = new QLabel(topRow);
    logo->setObjectName(QStringLiteral("signInLogo"));
    logo->setPixmap(AssetCatalog::pixmap("imgLogo", {}, std::nullopt, devicePixelRatioF()));
    topGrid->addWidget(logo, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    headerColumn->addWidget(topRow);
    auto* title = centredLabel(localizedText("signIn_title"), Font::title1(), Qt::white, header);
    title->setWordWrap(false);
    AccessibilityIds::setAccessiblityScreen(*title, AccessibilityIds::Screens::signIn);
    headerColumn->addWidget(title);
    auto* description = centredLabel(localizedText("signIn_description"), Font::headline(), qColor("grey70"), header);
    description->setObjectName(QStringLiteral("signInDescription"));
    description->setFixedWidth(descriptionWidth);
    // Nested layouts size a wrapped label from its one-line hint; it needs the height of its lines.
    description->setMinimumHeight(description->heightForWidth(descriptionWidth));
    headerColumn->addWidget(description, 0, Qt::AlignHCenter);
    column->addWidget(header);

    // The fields and the sign-in button, exactly fieldsWidth wide.
    auto* fields = new QWidget(content);
    fields->setFixedWidth(fieldsWidth);
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(spacing);
    emailField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*emailField_, SignIn::emailTextField);
    passwordField_ = new AuthTextField({}, fields);
    AccessibilityIds::setAccessiblityId(*passwordField_, SignIn::passwordTextField);
    fieldColumn->addWidget(emailField_);
    fieldColumn->addWidget(passwordField_);
    emailInput_ = emailField_->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput"));
    passwordInput_ = passwordField_->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput"));
    for (QLineEdit* input : {emailInput_, passwordInput_}) {
        if (input) input->installEventFilter(this);
    }
    if (emailInput_) connect(emailInput_, &QLineEdit::returnPressed, this, [this] { focus(Field::password); });
    if (passwordInput_) connect(passwordInput_, &QLineEdit::returnPressed, this, [this] { signIn(); });
    signInButton_ = new StyledButton(MainButtonStyle(true), localizedText("signIn_action"), fields);
    AccessibilityIds::setAccessiblityId(*signInButton_, SignIn::buttonForSignIn);
    signInButton_->setAction([this] { signIn(); });
    fieldColumn->addWidget(signInButton_);
    column->addWidget(fields, 0, Qt::AlignHCenter);

    // Footer: the way to sign-up, then the way to the password reset.
    auto* footer = new QWidget(content);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->setSpacing(5);
    footerRow->addStretch(1);
    auto* question = centredLabel(localizedText("signIn_questionText"), Font::subheadline(), Qt::white, footer);
    question->setWordWrap(false);
    footerRow->addWidget(question);
    auto* toSignUp = new StyledButton(PlainButtonStyle(true), localizedText("signIn_signUpButtonTitle"), footer);
    AccessibilityIds::setAccessiblityId(*toSignUp, SignIn::buttonToSignUp);
    toSignUp->setAction([this] {
        if (props_ && props_->signUpAction) props_->signUpAction();
    });
    footerRow->addWidget(toSignUp);
    footerRow->addStretch(1);
    column->addWidget(footer);

    auto* toForgot = new StyledButton(PlainButtonStyle(true), localizedText("signIn_forgotPasswordButtonTitle"), content);
    AccessibilityIds::setAccessiblityId(*toForgot, SignIn::buttonToForgotPassword);
    toForgot->setAction([this] {
        if (props_ && props_->forgotAction) props_->forgotAction();
    });
    column->addWidget(toForgot, 0, Qt::AlignHCenter);
    return content;
}

void SignInComponent::setProps(const Props& props) {
    const bool first = !props_;
    props_ = props;
    signInButton_->setButtonStyle(MainButtonStyle(true, props_->isLoaderPresented.get()));
    if (first && props_->main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    if (alert_) alert_->reconcile();
}

void SignInComponent::refreshFields() {
    if (!emailField_ || !passwordField_) return;  // still building the content
    const Validating& validating = form_->validating();
    const auto fieldProps = [this](Field field) {
        AuthTextField::Props props;
        props.isFocused = focusedField_ == field;
        props.eyeButtonHidden = false;
        props.onFocusChange = [self = QPointer<SignInComponent>(this), field](bool focused) {
            if (!self) return;
            if (focused) {
                self->focusedField_ = field;
            } else if (self->focusedField_ == field) {
                self->focusedField_.reset();
            }
            self->refreshFields();
        };
        return props;
    };
    AuthTextField::Props email = fieldProps(Field::email);
    email.title = platform::Localizer::localized("signUp_email");
    email.text = localText(email_);
    email.placeholder = platform::Localizer::localized("signUp_email_placeholder");
    email.error = validating.emailError();
    emailField_->setProps(std::move(email));

    AuthTextField::Props password = fieldProps(Field::password);
    password.title = platform::Localizer::localized("signUp_password");
    password.text = localText(password_);
    password.placeholder = platform::Localizer::localized("signUp_password_placeholder");
    // The password is checked with the not-blank rule, whose message is the first-name one.
    password.error = validating.firstNameError();
    password.contentType = TextContentType::password;
    passwordField_->setProps(std::move(password));
}

void SignInComponent::focus(std::optional<Field> field) {
    focusedField_ = field;
    QLineEdit* input = !field ? nullptr : (*field == Field::email ? emailInput_ : passwordInput_);
    if (input) {
        input->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* current = focusWidget()) {
        current->clearFocus();
    }
    refreshFields();
}

void SignInComponent::signIn() {
    // Editing ends after this routine has returned, as a click elsewhere would end it.
    QTimer::singleShot(0, this, [self = QPointer<SignInComponent>(this)] {
        if (!self) return;
        if (QWidget* current = self->window()->focusWidget()) current->clearFocus();
        self->focusedField_.reset();
        self->refreshFields();
    });
    const bool valid = form_->validate({Validating::ValidationType::email(email_), Validating::ValidationType::firstName(password_)},
                                       TextForm::Animation::easeInOut);
    if (!valid || !props_) return;
    props_->email.set(email_);
    props_->password.set(password_);
    if (props_->signInAction) props_->signInAction();
}

void SignInComponent::dismiss() {
    if (props_ && props_->dismissAction) props_->dismissAction();
}

void SignInComponent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focus(std::nullopt);
}

void SignInComponent::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SignInComponent::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == emailInput_ || watched == passwordInput_) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloom
