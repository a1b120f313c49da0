#include "Code/Common/CustomViews/UI/VideoPreviewCard.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"  // completes the view's player pointers
#include "Code/Common/CustomViews/VideoLinks.h"
#include "Platform/BundleInfo.h"
#include "Platform/Workspace.h"

namespace tessaloom {

VideoPreviewCard::VideoPreviewCard(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    // A stop of Tab, ringed by the kit's focus frame; Return or Space opens it as a click does.
    setFocusPolicy(Qt::TabFocus);
}

void VideoPreviewCard::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat()) {
        cardClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

VideoPreviewCard::~VideoPreviewCard() {
    qApp->removeEventFilter(this);
    // The preview goes first, while the flags its pop-over's closing writes still exist.
    delete preview_;
}

VideoPreviewImageView* VideoPreviewCard::updatePreview(const PreviewInputs& inputs, bool* made) {
    if (made) *made = false;
    if (preview_ && previewInputs_ == inputs) return preview_;
    // The view takes its inputs once: a new picture, video or size makes a new view. Its open
    // pop-over goes with it; the flag follows, so the card never claims a pop-over it does not show.
    delete preview_;
    if (showVideoPopover_) setPopoverFlag(false);

    VideoPreviewImageView::Inputs shown;
    shown.imageURL = inputs.imageURL;
    if (!inputs.videoURL.empty()) shown.videoURL = inputs.videoURL;
    shown.pluginName = inputs.pluginName;
    shown.frameWidth = inputs.size.width();
    shown.frameHeight = inputs.size.height();
    shown.cornerRadius = inputs.cornerRadius;
    shown.usePopoverVideo = inputs.usePopoverVideo;
    unaflow::Binding<bool> popover([this] { return showVideoPopover_; }, [this](const bool& open) { setPopoverFlag(open); });
    unaflow::Binding<bool> hovering([this] { return isHovering_; }, [this](const bool& over) { isHovering_ = over; });
    preview_ = new VideoPreviewImageView(std::move(shown), {}, std::move(popover), std::move(hovering),
                                         videoHosts(platform::BundleInfo::main()), platform::Workspace::current(), this);
    previewInputs_ = inputs;
    if (isVisible()) preview_->show();
    if (made) *made = true;
    return preview_;
}

void VideoPreviewCard::resetPointerState() {
    isHovering_ = false;
    setPopoverFlag(false);
    if (preview_) preview_->refresh();
}

// While the pop-over is open it takes the pointer's events, and the card is sent a leave as soon as it
// opens although the pointer has not moved off the card. So the card then follows the pointer itself:
// every move the application sees while the pop-over is open.
void VideoPreviewCard::setPopoverFlag(bool shown) {
    showVideoPopover_ = shown;
    if (shown) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool VideoPreviewCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && showVideoPopover_) {
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        if (!rect().contains(mapFromGlobal(global.toPoint()))) resetPointerState();
    }
    return QWidget::eventFilter(watched, event);
}

void VideoPreviewCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    isHovering_ = true;
    if (preview_) preview_->refresh();
}

void VideoPreviewCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (preview_ && preview_->popover()) return;  // the pop-over took the pointer; its moves decide
    resetPointerState();
}

void VideoPreviewCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void VideoPreviewCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        cardClicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tessaloom
