/*
 * Builds the header's widgets once in the constructor, then fills them from props. Typed text runs
 * from the line edit through textEdited into the SearchService, whose callback reads the props
 * held at that later moment. The account stack switches between the two auth buttons and the
 * profile button in refreshAccount, which needs props to be set. The auth buttons lead to
 * presentAuth, which keeps one window-modal sheet at a time and tracks its screen until it closes.
 * Handlers that can run before the first setProps check for missing props.
 */
#include "Modules/HeaderBar/UI/HeaderBarComponent.h"

#include <algorithm>

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "AccessibilityIds/Header.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/PlainText.h"
#include "Code/Common/UI/SheetPlacement.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/HeaderBar/SearchService.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom {

using AccessibilityIds::Header;

// The rounded search bar: grey20 fill, outlined in tetriary while its field has the focus.
class HeaderSearchBox final : public QWidget {
public:
    HeaderSearchBox() {
        setMinimumWidth(200);
        setMaximumWidth(443);
        setFixedHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setFocused(bool focused) {
        // Focus news that changes nothing costs no repaint.
        if (focused_ == focused) return;
        focused_ = focused;
        update();
    }
    bool focused() const { return focused_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the centre of the 1-wide outline on pixel centres, so it stays
        // sharp and is not clipped at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 16, 16);
        painter.fillPath(shape, qColor(NamedColors::grey20()));
        painter.setPen(QPen(qColor(focused_ ? NamedColors::tetriary() : NamedColors::grey20()), 1));
        painter.drawPath(shape);
    }

private:
    bool focused_ = false;
};

namespace {

QString headerText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// Follows the field's focus into the bar's outline and the text's colour.
class HeaderFieldFocus final : public QObject {
public:
    // The field is the parent, so this filter lives exactly as long as the field it watches. The
    // first apply sets the unfocused colours before any focus event arrives.
    HeaderFieldFocus(QLineEdit* field, HeaderSearchBox* box) : QObject(field), field_(field), box_(box) {
        field->installEventFilter(this);
        apply(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) apply(true);
        if (event->type() == QEvent::FocusOut) apply(false);
        // The base result lets the event go on to the field, which still needs it for its own
        // cursor and editing state.
        return QObject::eventFilter(watched, event);
    }

private:
    void apply(bool focused) {
        box_->setFocused(focused);
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Text, focused ? qColor(NamedColors::tetriary()) : QColor(Qt::white));
        palette.setColor(QPalette::PlaceholderText, qColor(NamedColors::grey70()));
        field_->setPalette(palette);
    }
    QLineEdit* field_;
    HeaderSearchBox* box_;
};

constexpr int profileNameWidth = 220;
constexpr int avatarSide = 36;

// The profile button: a circle in tlPrimary with the avatar icon, then the first name in white,
// shown as it is (cut with an ellipsis only where it would not fit).
class HeaderProfileButton final : public QAbstractButton {
public:
    HeaderProfileButton() {
        setFont(Font::body());
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        // A name 80 wide gives 36 + 10 + 80 + 2 = 128; one 400 wide is capped at 220 and gives
        // 268. An empty name leaves just the circle.
        const int name = std::min(fontMetrics().horizontalAdvance(text()), profileNameWidth);
        return {avatarSide + (text().isEmpty() ? 0 : 10 + name + 2), avatarSide};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown()) painter.setOpacity(0.7);
        const int top = (height() - avatarSide) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColor(NamedColors::tlPrimary()));
        painter.drawEllipse(QRect(0, top, avatarSide, avatarSide));
        const QSize icon(20, 20);
        painter.drawPixmap(QPoint((avatarSide - icon.width()) / 2, top + (avatarSide - icon.height()) / 2),
                           AssetCatalog::pixmap("iconUserAvatar", icon, QColor(Qt::white), devicePixelRatioF()));
        painter.setPen(QColor(Qt::white));
        painter.setFont(font());
        // The text area is what remains after the circle and its gap: at width 128 that is 82,
        // enough for a name 80 wide, so no ellipsis appears.
        const QRect name(avatarSide + 10, 0, width() - avatarSide - 10, height());
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, name.width()));
    }
};



}  // namespace

HeaderBarComponent::HeaderBarComponent() {
    setObjectName(QStringLiteral("headerBar"));
    setAccessibleName(QStringLiteral("headerBar"));
    setFixedHeight(height);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qColor(NamedColors::grey5()));
    setPalette(palette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(50, 0, 50, 0);
    row->setSpacing(0);
    // Two halves of one width on either side of the logo keep it in the middle of the bar: the
    // account controls, as wide as the first name, only fill their own half.
    auto* leading = new QWidget;
    auto* trailing = new QWidget;
    // Ignored drops the size hints from the layout's sums, so the equal stretch of 1 given to both
    // halves decides their widths.
    for (QWidget* half : {leading, trailing}) half->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);

    searchBox_ = new HeaderSearchBox;
    auto* searchRow = new QHBoxLayout(searchBox_);
    searchRow->setContentsMargins(14, 0, 14, 0);
    searchRow->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(AssetCatalog::pixmap("iconSearch", {}, std::nullopt, devicePixelRatioF()));
    searchRow->addWidget(icon);
    field_ = new QLineEdit;
    setAccessibilityIdentifier(field_, Header::searchTextField);
    field_->setFrame(false);
    field_->setPlaceholderText(headerText("headerBar_search"));
    field_->setFont(Font::body());
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // Not kept in a member: the field owns it as its QObject parent.
    new HeaderFieldFocus(field_, searchBox_);
    // textChanged also fires for changes made in code, not just for typing, which is why
    // clearSearch has to block it.
    connect(field_, &QLineEdit::textChanged, this, &HeaderBarComponent::textEdited);
    searchRow->addWidget(field_, 1);
    cross_ = new QToolButton;
    cross_->setObjectName(QStringLiteral("headerBar_clearSearch"));
    cross_->setAutoRaise(true);
    cross_->setCursor(Qt::PointingHandCursor);
    cross_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    cross_->setIcon(QIcon(AssetCatalog::pixmap("iconCross", {}, qColor(NamedColors::grey70()), devicePixelRatioF())));
    cross_->setIconSize(AssetCatalog::naturalSize("iconCross"));
    cross_->setVisible(false);
    connect(cross_, &QToolButton::clicked, this, &HeaderBarComponent::clearSearch);
    searchRow->addWidget(cross_);
    leadingRow->addWidget(searchBox_, 1);
    leadingRow->addStretch(0);
    row->addWidget(leading, 1);

    row->addSpacing(30);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("headerBar_logo"));
    logo->setFixedSize(200, 30);
    logo->setAlignment(Qt::AlignCenter);
    const QSize natural = AssetCatalog::naturalSize("imgLogo");
    // The scaled size keeps the logo's proportions within 200 by 30; the label centres whatever is
    // left over.
    logo->setPixmap(AssetCatalog::pixmap("imgLogo", natural.scaled(200, 30, Qt::KeepAspectRatio), std::nullopt, devicePixelRatioF()));
    row->addWidget(logo);
    row->addSpacing(30);

    account_ = new QStackedWidget;
    account_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* signedOut = new QWidget;
    auto* buttons = new QHBoxLayout(signedOut);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(20);
    auto* logIn = new StyledButton(MainButtonStyle(), headerText("headerBar_logIn"));
    setAccessibilityIdentifier(logIn, Header::buttonToSignIn);
    logIn->setFixedWidth(100);
    logIn->setAction([this] { presentAuth(AuthScreen::signIn); });
    auto* signUp = new StyledButton(SecondaryButtonStyle(), headerText("headerBar_signUp"));
    setAccessibilityIdentifier(signUp, Header::buttonToSignUp);
    signUp->setFixedWidth(100);
    signUp->setAction([this] { presentAuth(AuthScreen::signUp); });
    buttons->addWidget(logIn);
    buttons->addWidget(signUp);
    // Order matters: this page takes index 0 and the profile button index 1, the numbers
    // refreshAccount switches between.
    account_->addWidget(signedOut);
    profile_ = new HeaderProfileButton;
    setAccessibilityIdentifier(profile_, Header::buttonToProfile);
    connect(profile_, &QAbstractButton::clicked, this, [this] {
        // Props are read at click time, so the newest action runs; a click before the first props,
        // or without an action, does nothing.
        if (props_ && props_->profileAction) props_->profileAction();
    });
    account_->addWidget(profile_);
    trailingRow->addStretch(1);
    trailingRow->addWidget(account_, 0, Qt::AlignVCenter);
    row->addWidget(trailing, 1);
    // Neither half is squeezed below what it holds: the search box's least width, the widest
    // account controls (the name is cut at profileNameWidth).
    leading->setMinimumWidth(searchBox_->minimumWidth());
    // The sum is 36 + 10 + 220 + 2 = 268, which exceeds the 220 taken by two buttons of 100 and
    // their gap of 20.
    trailing->setMinimumWidth(std::max(220, avatarSide + 10 + profileNameWidth + 2));
}

HeaderBarComponent::~HeaderBarComponent() {
    // The field lets the keyboard go while its box is still whole: deleted with it, it would tell a
    // box already half destroyed.
    if (field_ && (field_->hasFocus() || window()->focusWidget() == field_)) field_->clearFocus();
    // The sheet's destroyed signal resets isAuthPresented_, so the sheet must go while that member
    // still exists; left to the base class as a child, it would be deleted after it. The pointer
    // is null if the sheet has already closed and been deleted.
    if (sheet_) delete sheet_.data();
}

void HeaderBarComponent::setProps(const Props& props) {
    // Stored first, because both calls below read props_.
    props_ = props;
    startSearchService();
    refreshAccount();
}

void HeaderBarComponent::startSearchService() {
    // The service is made once, so the executor from the first props stays in use and pending text
    // survives later updates.
    if (searchService_) return;
    auto main = props_->main;
    if (!main) main = unaflow::QtMainExecutor::create();
    QPointer<HeaderBarComponent> self(this);
    searchService_ = SearchService::create(std::move(main), [self](const std::string& text) {
        // Looks up searchQuery on delivery, so text typed under older props reaches the newest
        // callback.
        if (self && self->props_ && self->props_->searchQuery) self->props_->searchQuery(text);
    });
}

void HeaderBarComponent::refreshAccount() {
    const bool signedIn = props_->isUserLoggedIn;
    account_->setCurrentIndex(signedIn ? 1 : 0);
    const QString name = QString::fromStdString(props_->user.firstName);
    profile_->setText(name);
    // The tooltip gives the full name only where painting cuts it, that is, above 220 wide.
    profile_->setToolTip(QFontMetrics(profile_->font()).horizontalAdvance(name) > profileNameWidth ? plainToolTip(name) : QString());
    // sizeHint measures the current text, so this has to follow setText; the stack's width below
    // then follows the button's.
    profile_->setFixedSize(profile_->sizeHint());
    account_->setFixedWidth(signedIn ? profile_->width() : 220);
}

void HeaderBarComponent::textEdited(const QString& text) {
    // The old text is copied before it is overwritten, since textDidChange compares the two and
    // sends only a real change.
    const std::string old = searchQuery_;
    searchQuery_ = text.toStdString();
    cross_->setVisible(!searchQuery_.empty());
    if (searchService_) searchService_->textDidChange(searchQuery_, old);
}

void HeaderBarComponent::clearSearch() {
    {
        // With signals blocked textEdited does not run, so the empty text is sent once, by the
        // explicit send below; the stored query and the cross therefore have to be updated by
        // hand.
        const QSignalBlocker quiet(field_);
        field_->clear();
    }
    searchQuery_.clear();
    cross_->setVisible(false);
    // The empty text still passes both delays. Once received it takes a newer number, so an
    // earlier text whose debounce is still running is dropped.
    if (searchService_) searchService_->send("");
    field_->clearFocus();
}

void HeaderBarComponent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The name's width is known for sure only once the style has settled the fonts.
    if (props_) refreshAccount();
    // The flag is set only when a release is really posted, so a show without props or an executor
    // leaves it to a later show; afterwards, showing the bar again never takes the focus away.
    if (focusReleaseScheduled_ || !props_ || !props_->main) return;
    // The window hands its first field the focus when it opens; the header's field gives it back, so
    // the user clicks into it to search.
    focusReleaseScheduled_ = true;
    QPointer<QLineEdit> field(field_);
    // Posted rather than done at once, because the window may assign the focus after this event.
    // The QPointer covers a field deleted during the wait.
    props_->main->postAfter(SearchService::sendDelay, [field] {
        if (field) field->clearFocus();
    });
}

void HeaderBarComponent::presentAuth(AuthScreen screen) {
    // sheet_ empties itself when the dialog is deleted, so a second click is ignored while a sheet
    // exists and works again after it has gone.
    if (!props_ || sheet_) return;
    auto built = props_->router.view(HeaderBarRouting::Route{screen});
    // The router's view holds one of two alternatives; either is moved out into one plain widget
    // pointer, so the rest need not know which it was.
    std::unique_ptr<QWidget> content = built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("headerBarAuthSheet"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    keepSheetOverWindow(dialog);
    auto* sheetLayout = new QVBoxLayout(dialog);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    // The layout reparents the widget to the dialog, which then owns it, hence the release.
    if (content) sheetLayout->addWidget(content.release());
    isAuthPresented_ = screen;
    sheet_ = dialog;
    connect(dialog, &QDialog::finished, this, [this] { isAuthPresented_.reset(); });
    // finished covers a normal close; destroyed also covers a dialog deleted without finishing.
    // Resetting twice is harmless.
    connect(dialog, &QObject::destroyed, this, [this] { isAuthPresented_.reset(); });
    // open returns at once instead of blocking, so the state and both connections have to be in
    // place before it.
    dialog->open();
}

}  // namespace tessaloom
