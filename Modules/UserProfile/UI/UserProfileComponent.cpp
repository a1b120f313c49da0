/*
 * Builds the whole profile screen once in the constructor; setProps afterwards rewrites only the
 * name, the e-mail and the alert. Button handlers look at props_ when clicked, so they use the
 * latest props and do nothing before the first setProps. The edit buttons go through present,
 * which puts the router's view in a dialog and tracks it in sheet_ and presentRoute_. Account
 * deletion goes through confirmDeletion, which only writes an alert status to the props' binding.
 */
#include "Modules/UserProfile/UI/UserProfileComponent.h"

#include <string>
#include <utility>

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>  // AlertPresenter.h keeps a QPointer to one
#include <QPainter>
#include <QVBoxLayout>

#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/UserProfile.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/LargeNavBar.h"
#include "Code/Common/UI/PlainText.h"
#include "Code/Common/UI/SheetPlacement.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/Typography.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"

namespace tessaloom {

namespace {

using AccessibilityIds::UserProfile;

QString profileText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// The avatar: a grey20 circle of 100 with the user icon of 60 in its middle.
class ProfileAvatar final : public QWidget {
public:
    explicit ProfileAvatar(QWidget* parent) : QWidget(parent) { setFixedSize(100, 100); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColor("grey20"));
        // The fixed 100 × 100 size makes this ellipse a circle.
        painter.drawEllipse(rect());
        const QPixmap icon = AssetCatalog::pixmap("iconUserAvatar", QSize(60, 60), std::nullopt, devicePixelRatioF());
        // (100 − 60) / 2 leaves 20 on each side of the icon.
        painter.drawPixmap(QRect(20, 20, 60, 60), icon);
    }
};

// `text` in the kit's button font and the "warning" colour, centred in `size`.
QPixmap profileWarningText(const QString& text, QSize size) {
    // Two pixels per unit keep the text sharp on dense screens: a size of 90 × 20 gives a pixmap
    // of 180 × 40 pixels, and once the ratio is set the painter still works in 90 × 20.
    constexpr qreal ratio = 2;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(Font::subheadline());
    painter.setPen(qColor("warning"));
    painter.drawText(QRect(QPoint(), size), Qt::AlignCenter, text);
    return pixmap;
}

// A read-only account field with a "common_edit" button over its top-trailing corner.
AuthTextField* profileAccountRow(QWidget* parent, QVBoxLayout* column, UserProfile editId, std::function<void()> edit) {
    auto* row = new QWidget(parent);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* field = new AuthTextField({}, row);
    field->setEnabled(false);
    grid->addWidget(field, 0, 0);
    // The button is a child of the row, not of the field: Qt disables the children of a disabled
    // widget, and the button has to stay clickable.
    auto* button = new StyledButton(PlainButtonStyle(true), profileText("common_edit"), row);
    AccessibilityIds::setAccessiblityId(*button, editId);
    button->setAction(std::move(edit));
    // Field and button share cell (0, 0). The button is created later, so it lies above the field
    // and gets the clicks in that corner.
    grid->addWidget(button, 0, 0, Qt::AlignRight | Qt::AlignTop);
    column->addWidget(row);
    return field;
}

}  // namespace

UserProfileComponent::UserProfileComponent() {
    // Without this a child widget does not paint its palette's Window colour.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, qColor("tlBackground"));
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(50, 0, 50, 0);
    layout->addWidget(new LargeNavBar(platform::Localizer::localized("profile_title"), this));

    // The header: the avatar, then the name with its edit button.
    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 24, 0, 0);
    headerColumn->setSpacing(0);
    auto* avatar = new ProfileAvatar(header);
    AccessibilityIds::setAccessiblityScreen(*avatar, AccessibilityIds::Screens::userProfile);
    headerColumn->addWidget(avatar, 0, Qt::AlignHCenter);
    headerColumn->addSpacing(16);
    auto* nameRow = new QWidget(header);
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(28, 0, 0, 0);
    name_ = new QLabel(nameRow);
    name_->setObjectName(QStringLiteral("userProfileName"));
    // The name is user data: as plain text, "<b>Ann</b>" shows its tags instead of turning bold.
    name_->setTextFormat(Qt::PlainText);
    // setProps measures the name with this label's font, so the font has to be in place before the
    // first props come.
    name_->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 38}));
    QPalette white = name_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    name_->setPalette(white);
    nameLayout->addWidget(name_, 0, Qt::AlignBottom);
    auto* editName = new StyledButton(PlainButtonStyle(true), {}, nameRow);
    editName->setImage([](QSize size, std::optional<QColor> tint) { return AssetCatalog::pixmap("iconEdit", size, tint); },
                       AssetCatalog::naturalSize("iconEdit"));
    AccessibilityIds::setAccessiblityId(*editName, UserProfile::buttonToEditName);
    editName->setAction([this] { present(Route::updateName); });
    editName->setContentsMargins(0, 0, 0, 8);
    nameLayout->addWidget(editName, 0, Qt::AlignBottom);
    headerColumn->addWidget(nameRow, 0, Qt::AlignHCenter);
    layout->addWidget(header);
    layout->addSpacing(24);

    // The account block.
    auto* account = new QWidget(this);
    account->setFixedWidth(accountWidth);
    auto* accountColumn = new QVBoxLayout(account);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->setSpacing(24);
    email_ = profileAccountRow(account, accountColumn, UserProfile::buttonToEditEmail, [this] { present(Route::updateEmail); });
    password_ =
        profileAccountRow(account, accountColumn, UserProfile::buttonToEditPassword, [this] { present(Route::updatePassword); });
    auto* logout = new StyledButton(MainButtonStyle(true), profileText("profile_logout"), account);
    AccessibilityIds::setAccessiblityId(*logout, UserProfile::buttonForLogout);
    // Both checks are needed: props may not have come yet, and calling an empty std::function
    // throws.
    logout->setAction([this] {
        if (props_ && props_->logoutAction) props_->logoutAction();
    });
    accountColumn->addWidget(logout);
    // The plain style colours its text itself; the warning colour comes as a picture of the text.
    auto* remove = new StyledButton(PlainButtonStyle(true), {}, account);
    AccessibilityIds::setAccessiblityId(*remove, UserProfile::buttonForDeleteAccount);
    const QString removeText = profileText("profile_deleteAccount");
    // The text is measured in the same font that profileWarningText draws with, plus 2 each way:
    // 120 × 18 becomes 122 × 20. The tint is ignored so that the warning colour stays.
    remove->setImage([removeText](QSize size, std::optional<QColor>) { return profileWarningText(removeText, size); },
                     QFontMetrics(Font::subheadline()).size(Qt::TextSingleLine, removeText) + QSize(2, 2));
    remove->setAction([this] { confirmDeletion(); });
    accountColumn->addWidget(remove, 0, Qt::AlignHCenter);
    accountColumn->addSpacing(12);
    layout->addWidget(account, 0, Qt::AlignHCenter);
    // Takes the spare height, so the blocks above stay together at the top.
    layout->addStretch(1);

    // The password row depends on nothing in the props, so it is filled once here; its text is the
    // constant mask, not the user's password.
    AuthTextField::Props passwordProps;
    passwordProps.title = platform::Localizer::localized("signUp_password");
    passwordProps.text = unaflow::Binding<std::string>::constant(passwordMask);
    passwordProps.placeholder = platform::Localizer::localized("signUp_password_placeholder");
    passwordProps.contentType = TextContentType::password;
    passwordProps.eyeButtonHidden = true;
    password_->setProps(std::move(passwordProps));
}

// The sheet is a child of this widget and would otherwise be deleted by the base class, after
// presentRoute_ is gone, while its destroyed handler still writes to it. Deleting it here runs
// that handler in time. The pointer is null if the sheet has already deleted itself.
UserProfileComponent::~UserProfileComponent() {
    if (sheet_) delete sheet_.data();
}

void UserProfileComponent::setProps(const Props& props) {
    // Has to be read before props_ is replaced on the next line.
    const bool first = !props_;
    props_ = props;
    const QString name = QString::fromStdString(props.user.firstName);
    // A name wider than 560 is cut with an ellipsis; the tooltip keeps it whole.
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, nameWidth));
    name_->setToolTip(plainToolTip(name));

    const auto account = props.user.currentAccount();
    AuthTextField::Props email;
    email.title = platform::Localizer::localized("signUp_email");
    email.text = unaflow::Binding<std::string>::constant(account ? account->email : std::string());
    email.placeholder = platform::Localizer::localized("signUp_email_placeholder");
    email_->setProps(std::move(email));
    // A long address shows from its start.
    if (auto* input = email_->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput"))) input->setCursorPosition(0);

    // The presenter is made on the first call only and keeps the binding of those first props. If
    // they bring no executor, later calls make no presenter either.
    if (first && props_->main) alert_ = std::make_unique<unaflow::AlertPresenter>(this, props_->alertStatus, props_->main);
    if (alert_) alert_->reconcile();
}

void UserProfileComponent::present(Route route) {
    // One sheet at a time: while sheet_ still points to a dialog, further requests are ignored.
    if (!props_ || sheet_) return;
    auto built = props_->router.view(route);
    // The router's view is one of two alternatives, and either way the widget is moved out of it.
    std::unique_ptr<QWidget> content = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("userProfileSheet"));
    // Closing destroys the dialog together with the edit view in it, which turns sheet_ null and
    // lets the next sheet open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    keepSheetOverWindow(dialog);
    auto* sheetLayout = new QVBoxLayout(dialog);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the dialog the widget's parent, so ownership passes from the unique_ptr to
    // Qt.
    if (content) sheetLayout->addWidget(content.release());
    // A starting size, not a minimum: a sheet whose fields show messages grows past it.
    dialog->resize(QSize(560, 360).expandedTo(dialog->minimumSizeHint()));
    presentRoute_ = route;
    sheet_ = dialog;
    // finished covers an ordinary close, destroyed a dialog deleted while open, as in the
    // destructor. After a close both may run; resetting an empty optional changes nothing.
    connect(dialog, &QDialog::finished, this, [this] { presentRoute_.reset(); });
    connect(dialog, &QObject::destroyed, this, [this] { presentRoute_.reset(); });
    // open returns at once, unlike exec, so no nested event loop runs while the sheet is up.
    dialog->open();
}

void UserProfileComponent::confirmDeletion() {
    if (!props_) return;
    using unaflow::Alert;
    using unaflow::AlertBuilder;
    using platform::Localizer;
    const auto style = AlertBuilder::AlertStyle::custom(
        Localizer::localized("profile_deleteAccount_alertTitle"), Localizer::localized("profile_deleteAccount_alertDescription"),
        Alert::Button::cancel(Localizer::localized("common_cancel")),
        Alert::Button::destructive(Localizer::localized("common_delete"), props_->deleteAction));
    // The status goes to the binding, not to alert_ directly; setProps brings the presenter in
    // line through reconcile.
    props_->alertStatus.set(AlertStatus(style));
}

}  // namespace tessaloom
