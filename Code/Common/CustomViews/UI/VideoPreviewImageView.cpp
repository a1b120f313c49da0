#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/SheetPlacement.h"
#include "Code/Common/UI/WebImage.h"

namespace tessaloom {

namespace {

constexpr double dimmedOpacity = 0.3;
constexpr int badgeSymbolSize = 40;
constexpr int popoverCornerRadius = 12;
constexpr int popoverSpacing = 8;

QRegion roundedRegion(QSize size, double radius) {
    const QPainterPath outline = RoundedCornersShape{radius, RectCorner::allCorners()}.path(QRectF(QPointF(0, 0), size));
    return QRegion(outline.toFillPolygon().toPolygon());
}

// The play symbol: a white disc at 0.9 with the triangle cut out, on a black disc at 0.6.
class PlayBadge : public QWidget {
public:
    explicit PlayBadge(QWidget* parent) : QWidget(parent) {
        AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginWidgets::videoPlayBadge);
        setAttribute(Qt::WA_TransparentForMouseEvents);  // a click on it reaches the picture
        setFixedSize(badgeSymbolSize, badgeSymbolSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(0.6 * 255)));
        painter.drawEllipse(rect());
        painter.setOpacity(0.9);
        painter.drawPixmap(rect(), AssetCatalog::pixmap("iconPlayCircleFill", size(), QColor(Qt::white),
                                                        devicePixelRatioF()));
    }
};

// The pop-over window: closing it by any means (a click outside it, Esc) tells the view.
class PopoverWindow : public QWidget {
public:
    PopoverWindow(std::function<void()> closed, QWidget* anchor)
        : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint), closed_(std::move(closed)) {
        AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginWidgets::videoPopover);
        setAttribute(Qt::WA_DeleteOnClose);
        // The click outside that closes it is not handed on: a click on the picture closes the pop-over
        // rather than closing and reopening it.
        setAttribute(Qt::WA_NoMouseReplay);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0x2c, 0x2c, 0x2e));
        setPalette(colours);
    }

protected:
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (closed_) std::exchange(closed_, nullptr)();
    }

private:
    std::function<void()> closed_;
};

}  // namespace

VideoPreviewImageView::VideoPreviewImageView(Inputs inputs, Overlay overlay, unaflow::Binding<bool> showVideoPopover,
                                             unaflow::Binding<bool> isHovering, VideoHosts hosts,
                                             std::shared_ptr<platform::Workspace> workspace, QWidget* parent)
    : VideoPreviewImageView(std::move(inputs), std::move(overlay), std::move(showVideoPopover), std::move(isHovering),
                            std::move(hosts), std::move(workspace), parent, RemoteImageLoader::shared()) {}

VideoPreviewImageView::VideoPreviewImageView(Inputs inputs, Overlay overlay, unaflow::Binding<bool> showVideoPopover,
                                             unaflow::Binding<bool> isHovering, VideoHosts hosts,
                                             std::shared_ptr<platform::Workspace> workspace, QWidget* parent,
                                             RemoteImageLoader& loader)
    : QWidget(parent),
      inputs_(std::move(inputs)),
      showVideoPopover_(std::move(showVideoPopover)),
      isHovering_(std::move(isHovering)),
      hosts_(std::move(hosts)),
      workspace_(std::move(workspace)) {
    inputs_.frameWidth = std::max(0, inputs_.frameWidth);
    inputs_.frameHeight = std::max(0, inputs_.frameHeight);
    setFixedSize(inputs_.frameWidth, inputs_.frameHeight);

    WebImage::Options options;
    options.placeholderMode = ContentMode::fill;
    options.contentMode = ContentMode::fill;
    picture_ = new WebImage(inputs_.imageURL, AssetCatalog::pixmap("placeholder"),
                            unaflow::Binding<std::optional<QImage>>::constant(std::nullopt), options, this, loader);
    AccessibilityIds::setAccessiblityId(*picture_, AccessibilityIds::PluginWidgets::videoPreviewPicture);
    picture_->setGeometry(rect());
    if (!rect().isEmpty()) picture_->setMask(roundedRegion(size(), inputs_.cornerRadius));
    picture_->installEventFilter(this);
    pictureOpacity_ = new QGraphicsOpacityEffect(picture_);
    pictureOpacity_->setOpacity(1);
    picture_->setGraphicsEffect(pictureOpacity_);

    if (overlay) {
        overlay_ = overlay(this);
        if (overlay_) {
            overlay_->adjustSize();
            overlay_->move(0, 0);
            overlay_->raise();
        }
    }

    if (inputs_.usePopoverVideo && hasVideo()) {
        badge_ = new PlayBadge(this);
        badge_->move((width() - badge_->width()) / 2, (height() - badge_->height()) / 2);
        badgeOpacity_ = new QGraphicsOpacityEffect(badge_);
        badgeOpacity_->setOpacity(isHovering_.get() ? 1 : 0);
        badge_->setGraphicsEffect(badgeOpacity_);
        badgeFade_ = new QPropertyAnimation(badgeOpacity_, "opacity", this);
        badgeFade_->setDuration(badgeAnimationMs);
        badgeFade_->setEasingCurve(QEasingCurve::InOutQuad);
        badge_->raise();
    }
    refresh();
}

VideoPreviewImageView::~VideoPreviewImageView() {
    // The pop-over is a window of its own; it goes with the view without writing the caller's flag.
    closingPopover_ = true;
    delete popover_.data();
}

QSize VideoPreviewImageView::sizeHint() const { return {inputs_.frameWidth, inputs_.frameHeight}; }

double VideoPreviewImageView::pictureOpacity() const { return pictureOpacity_->opacity(); }

double VideoPreviewImageView::badgeOpacity() const { return badgeOpacity_ ? badgeOpacity_->opacity() : 0; }

void VideoPreviewImageView::refresh() {
    const bool popoverFlag = showVideoPopover_.get();
    pictureOpacity_->setOpacity(popoverFlag && hasVideo() && !inputs_.usePopoverVideo ? dimmedOpacity : 1);

    if (badge_) {
        const double target = isHovering_.get() ? 1 : 0;
        if (badgeFade_->endValue().toDouble() != target || badgeFade_->state() != QAbstractAnimation::Running) {
            if (badgeOpacity_->opacity() != target) {
                badgeFade_->stop();
                badgeFade_->setStartValue(badgeOpacity_->opacity());
                badgeFade_->setEndValue(target);
                badgeFade_->start();
            }
        }
    }

    // The pop-over is open exactly while the flag is set; its content needs a video and pop-over mode.
    if (popoverFlag && isVisible() && !popover_) {
        openPopover();
    } else if (!popoverFlag && popover_) {
        closePopover();
    }
}

void VideoPreviewImageView::openPopover() {
    QPointer<VideoPreviewImageView> self(this);
    auto* window = new PopoverWindow(
        [self] {
            if (!self || self->closingPopover_) return;
            // Closed by the desktop (a click outside it): the caller's flag follows.
            self->popover_ = nullptr;
            self->popoverPlayer_ = nullptr;
            if (self->showVideoPopover_.get()) self->showVideoPopover_.set(false);
            self->refresh();
        },
        this);
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(popoverPadding, popoverPadding, popoverPadding, popoverPadding);
    column->setSpacing(popoverSpacing);
    column->setAlignment(Qt::AlignCenter);
    if (inputs_.usePopoverVideo && inputs_.videoURL) {
        popoverPlayer_ = new YouTubePlayerView(*inputs_.videoURL, true, true, hosts_, workspace_, window);
        popoverPlayer_->setFixedSize(popoverPlayerSize);
        popoverPlayer_->setMask(roundedRegion(popoverPlayerSize, popoverCornerRadius));
        column->addWidget(popoverPlayer_, 0, Qt::AlignCenter);
    }
    window->setFixedWidth(popoverWidth);
    window->adjustSize();
    // Below the view, centred on it, as a pop-over with its arrow on the top edge sits; above it near
    // the window's bottom; never past the window or the screen.
    window->move(popoverPlacement(window->size(), this).topLeft());
    popover_ = window;
    window->show();
}

void VideoPreviewImageView::closePopover() {
    closingPopover_ = true;
    if (popover_) popover_->close();  // deletes it, and its player with it
    popover_ = nullptr;
    popoverPlayer_ = nullptr;
    closingPopover_ = false;
}

void VideoPreviewImageView::makeInlinePlayer() {
    // Without an embedded browser the player would be a black poster over the card: the picture is the
    // better poster, and the pop-over mode's player offers the browser button.
    if (inlinePlayer_ || inputs_.usePopoverVideo || !hasVideo() || !YouTubePlayerView::hasEngine()) return;
    inlinePlayer_ = new YouTubePlayerView(*inputs_.videoURL, true, true, hosts_, workspace_, this);
    inlinePlayer_->setGeometry(rect());
    if (!rect().isEmpty()) inlinePlayer_->setMask(roundedRegion(size(), inputs_.cornerRadius));
    inlinePlayer_->show();
    // Over the picture, under the caller's overlay.
    if (overlay_) overlay_->raise();
}

void VideoPreviewImageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    makeInlinePlayer();
    refresh();
}

void VideoPreviewImageView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // No browser runs for a view no one sees.
    delete inlinePlayer_.data();
    if (popover_) {
        closePopover();
        if (showVideoPopover_.get()) showVideoPopover_.set(false);
    }
}

bool VideoPreviewImageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && inputs_.usePopoverVideo && hasVideo()) {
        showVideoPopover_.set(!showVideoPopover_.get());
        refresh();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessaloom
