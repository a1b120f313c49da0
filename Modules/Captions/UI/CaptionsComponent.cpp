/*
 * Builds the captions tool's main view: a navigation stack whose root holds a header and the
 * select-file screen, with the generate screen pushed once a file is selected. setProps drives it:
 * the first call creates the stack, and later calls change the route only when the file selection
 * changes. The version label and the clear-cache alert float above the stack instead of sitting in
 * the layout, so they are raised again after each update. Button handlers read the stored props
 * when clicked and so use the latest callbacks.
 */
#include "Modules/Captions/UI/CaptionsComponent.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "AccessibilityIds/CaptionsRoot.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StackNavigationSubview.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TessaloomAlertView.h"
#include "Code/Common/UI/TrailingNavigationBar.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/Captions/UI/CaptionsAlertOverlay.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::CaptionsRoot;

namespace {

QString captionsText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

template <class View>
void nameCaptionsControl(View& view, CaptionsRoot id) {
    AccessibilityIds::detail::applyIdentifier(view, AccessibilityIds::elementValue(id));
}

// The select-file side of the tool: the tool's background colour with its illustration in the
// bottom trailing corner.
class CaptionsRootBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), qColor("tlBackground"));
        const QPixmap picture = AssetCatalog::pixmap("imgSelectFileBg");
        // Keeps 30 points clear on each side. In an 800 x 600 widget the area is 740 x 540.
        const QRect area = rect().adjusted(30, 30, -30, -30);
        // The picture is only ever scaled down: 1000 x 1000 becomes 540 x 540 in that area, while
        // 400 x 300 would grow to 720 x 540 and is bounded back to 400 x 300.
        const QSize size = picture.size().scaled(area.size(), Qt::KeepAspectRatio).boundedTo(picture.size());
        // QRect::right() is left + width - 1, hence the added 1. The 540 x 540 picture starts at x
        // = 769 + 1 - 540 = 230 and ends flush with the area.
        painter.drawPixmap(QRect(area.right() + 1 - size.width(), area.bottom() + 1 - size.height(), size.width(),
                                 size.height()),
                           picture);
    }
};

// A borderless header button in tlSecondary: a 24-point picture beside a subheadline text.
QToolButton* captionsHeaderButton(const char* icon, const char* key, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(24, 24));
    button->setIcon(QIcon(AssetCatalog::pixmap(icon, QSize(24, 24), qColor("tlSecondary"))));
    button->setText(captionsText(key));
    button->setFont(Font::subheadline());
    button->setCursor(Qt::PointingHandCursor);
    // The button is reachable with Tab, but a click does not take the focus from where it was.
    button->setFocusPolicy(Qt::TabFocus);
    // Borderless, in the secondary colour, and without the menu's arrow.
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; padding: 2px; }"
                                         "QToolButton::menu-indicator { image: none; width: 0px; }")
                              .arg(qColor("tlSecondary").name()));
    return button;
}

}  // namespace

CaptionsComponent::CaptionsComponent() {
    setObjectName(QStringLiteral("captions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    trailingBar_ = new TrailingNavigationBar(false, {}, 0, this);
    TrailingNavigationBar::setFor(this, trailingBar_);

    version_ = new QLabel(this);
    version_->setFont(Font::footnote());
    QPalette palette = version_->palette();
    palette.setColor(QPalette::WindowText, qColor("grey50"));
    version_->setPalette(palette);
    // The label lies over the screens, so clicks on it must pass through to them.
    version_->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameCaptionsControl(*version_, CaptionsRoot::versionLabel);
}

CaptionsComponent::~CaptionsComponent() = default;

void CaptionsComponent::setProps(const Props& props) {
    const bool first = !props_;
    // Both flags compare with the previous props and have to be computed before props_ is
    // overwritten.
    const bool followFile = first || props_->isFileSelected != props.isFileSelected;
    props_ = props;
    version_->setText(QString::fromStdString(props.versionName));
    // The label takes its new text's size first, because placeVersionLabel computes the position
    // from that size.
    version_->adjustSize();
    placeVersionLabel();

    if (followFile) {
        // A tool opened with a file still chosen starts on the generate screen.
        presentRoute_ = props.isFileSelected ? std::optional(CaptionsRoute::generateCaptions()) : std::nullopt;
    }
    if (first) {
        // Created on the first call rather than in the constructor, because it needs the router,
        // and makeRootView and makeHeader read props_. The binding lets the stack read
        // presentRoute_ and write it back when it navigates by itself.
        stack_ = new StackNavigationView<CaptionsRouting>(
            props.router,
            unaflow::Binding<std::optional<CaptionsRoute>>(
                [this] { return presentRoute_; },
                [this](const std::optional<CaptionsRoute>& route) { presentRoute_ = route; }),
            [this] { return makeRootView(); }, true, true,
            [this] {
                if (props_ && props_->onBackAction) props_->onBackAction();
            },
            this);
        layout()->addWidget(stack_);
    } else if (followFile) {
        // The generate screen comes with the push's slide and leaves at once.
        stack_->setAnimated(props.isFileSelected);
        // presentRoute_ was changed directly and not through the binding, so the stack has to be
        // told to read it again. Animation is switched back on afterwards for later navigation.
        stack_->refresh();
        stack_->setAnimated(true);
    }
    // Applied on each update, not just on a file change. There may be no page or no back button,
    // so both are checked.
    if (auto* page = stack_->page(); page && page->backButton()) page->backButton()->setEnabled(props.isBackEnabled);
    // The order matters: the alert is raised last, so that it covers the version label as well as
    // the stack.
    version_->raise();
    if (clearCache_) clearCache_->raise();
}

QWidget* CaptionsComponent::makeRootView() {
    auto* root = new CaptionsRootBackground;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(50, 30, 50, 30);
    column->setSpacing(0);
    column->addWidget(makeHeader(root));
    // The router returns one of two view types; whichever it holds is moved out into a common
    // widget pointer.
    auto built = props_->router.view(CaptionsRoute::selectFile());
    std::unique_ptr<QWidget> selectFile =
        built.isTrueContent() ? std::move(built.trueContent()) : std::move(built.falseContent());
    // release() gives up ownership because the layout makes the widget a child of root, which then
    // deletes it. The stretch of 1 gives the screen the height the header leaves. Without a view
    // the root shows just the header.
    if (selectFile) column->addWidget(selectFile.release(), 1);
    return root;
}

QWidget* CaptionsComponent::makeHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 16);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* title = new QLabel(captionsText("captions_title"), header);
    title->setFont(Font::title1());
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, qColor("grey90"));
    title->setPalette(palette);
    row->addWidget(title);
    row->addStretch(1);
    // Whether the button exists is decided while the header is built; the callback itself is
    // looked up at each click.
    if (props_->backToAppAction) {
        auto* back = captionsHeaderButton("iconArrowBack", "captions_back_to_app", header);
        nameCaptionsControl(*back, CaptionsRoot::backToAppButton);
        connect(back, &QToolButton::clicked, this, [this] {
            // Two checks are needed: the option can be set and still hold an empty function, which
            // would throw when called.
            if (props_ && props_->backToAppAction && *props_->backToAppAction) (*props_->backToAppAction)();
        });
        row->addWidget(back);
    }
    auto* settings = captionsHeaderButton("iconSettings", "captions_settings", header);
    settings->setMinimumWidth(100);
    settings->setPopupMode(QToolButton::InstantPopup);
    nameCaptionsControl(*settings, CaptionsRoot::settingsMenu);
    auto* menu = new QMenu(settings);
    QAction* clear = menu->addAction(captionsText("captions_clear_cache"));
    // A QAction is not a widget, so its identifier is set directly as its object name.
    clear->setObjectName(QString::fromStdString(AccessibilityIds::elementValue(CaptionsRoot::clearCacheButton)));
    // The menu entry only asks for confirmation; the deletion waits for the alert's delete button.
    connect(clear, &QAction::triggered, this, [this] { setCleanCacheAlertPresented(true); });
    settings->setMenu(menu);
    row->addWidget(settings);
    grid->addLayout(row, 0, 0);

    auto* logo = new QLabel(header);
    // Fitted into 114 x 18 with its own proportions (the picture is square: drawn at 114 x 18 it
    // was squashed flat).
    logo->setPixmap(AssetCatalog::pixmap("imgLogo", AssetCatalog::naturalSize("imgLogo").scaled(114, 18, Qt::KeepAspectRatio),
                                         std::nullopt, logo->devicePixelRatioF()));
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The logo shares the grid cell with the row of title and buttons, so it is centred on the
    // whole header however wide either side is. Since it overlaps that row, it was made
    // transparent to the mouse.
    grid->addWidget(logo, 0, 0, Qt::AlignCenter);
    return header;
}

void CaptionsComponent::setCleanCacheAlertPresented(bool presented) {
    // The flag is stored first because the alert's binding reads it. Opening, cancelling and a
    // successful deletion all come through here, so flag and overlay change together.
    cleanCacheAlertPresented_ = presented;
    // Closing an alert that was never built has nothing to do and must not build it.
    if (!clearCache_ && !presented) return;
    if (!clearCache_) {
        // Made the first time it is asked for: the tool's first screen shows sooner without it.
        auto* card = new TessaloomAlertView(
            unaflow::Binding<bool>([this] { return cleanCacheAlertPresented_; },
                                   [this](const bool& shown) { setCleanCacheAlertPresented(shown); }),
            platform::Localizer::localized("captions_alert_title"), std::nullopt,
            TessaloomAlertType::actionable(
                {TessaloomActionData::primary(platform::Localizer::localized("captions_alert_cancel"),
                                              [this] { setCleanCacheAlertPresented(false); }),
                 TessaloomActionData::custom(NamedColors::warning(), platform::Localizer::localized("captions_alert_delete"),
                                             [this] { deleteSupportFolder(); })}));
        nameCaptionsControl(*card, CaptionsRoot::clearCacheAlert);
        clearCache_ = new CaptionsAlertOverlay(card, QSize(352, 144), this);
        clearCache_->raise();
    }
    clearCache_->setPresented(presented);
}

void CaptionsComponent::deleteSupportFolder() {
    // The alert closes only if the callback reports success. After a failure, or without a
    // callback, it stays open and the user can try again or cancel.
    if (props_ && props_->clearCache && props_->clearCache()) setCleanCacheAlertPresented(false);
}

void CaptionsComponent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeVersionLabel();
}

void CaptionsComponent::placeVersionLabel() {
    // Keeps the label 30 from the right and 20 from the bottom edge: in a 1000 x 700 view a 60 x
    // 14 label goes to (910, 666). It has to run after each change of the text or of the view's
    // size.
    version_->move(width() - 30 - version_->width(), height() - 20 - version_->height());
}

}  // namespace tessaloom
