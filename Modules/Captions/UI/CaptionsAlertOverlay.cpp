/*
 * Lays a dimmed layer with a centred card over its parent and fades it with a spring curve.
 * setPresented is the entry point: it moves the keyboard focus, then starts or reverses one shared
 * animation, whose values reach the opacity through setShown. When the animation ends, the
 * presented flag decides whether the overlay stays or hides. An event filter on the parent keeps
 * the overlay at the parent's size.
 */
#include "Modules/Captions/UI/CaptionsAlertOverlay.h"

#include <cmath>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include "Code/Common/CustomViews/SpringCurve.h"

namespace tessaloom {

namespace {
constexpr double overlayDimming = 0.6;
constexpr double overlaySpringResponse = 0.5;
}  // namespace

CaptionsAlertOverlay::CaptionsAlertOverlay(QWidget* card, QSize cardSize, QWidget* parent)
    : QWidget(parent), card_(card), fade_(new QVariantAnimation(this)) {
    card_->setParent(this);
    card_->setFixedSize(cardSize);
    fade_->setObjectName(QStringLiteral("overlayFade"));
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setDuration(static_cast<int>(std::lround(SpringCurve{overlaySpringResponse}.duration() * 1000)));
    connect(fade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setShown(SpringCurve{overlaySpringResponse}.value(value.toDouble())); });
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        // Settles on the exact end value, whatever the curve returned last. The overlay hides only
        // now, so that the fade out stays visible.
        setShown(presented_ ? 1.0 : 0.0);
        if (!presented_) hide();
    });
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    hide();
}

void CaptionsAlertOverlay::setPresented(bool presented) {
    // A repeated call must stop here, or it would restart the fade and disturb the remembered
    // focus.
    if (presented == presented_) return;
    presented_ = presented;
    if (presented) {
        if (parentWidget()) setGeometry(parentWidget()->rect());
        raise();
        show();
        // The card takes the keyboard (its safe choice), and gives it back when it goes.
        QWidget* current = window()->focusWidget();
        // Focus already inside the overlay is not remembered, as returning it there would leave
        // the keyboard on a hidden card.
        if (current && !isAncestorOf(current)) returnFocus_ = current;
        card_->setFocus(Qt::OtherFocusReason);
    } else {
        QWidget* current = window()->focusWidget();
        // If the focus has moved outside the overlay in the meantime, it is left where it is.
        const bool keyboardOnCard = !current || isAncestorOf(current);
        if (keyboardOnCard && returnFocus_ && returnFocus_->isVisible()) {
            returnFocus_->setFocus(Qt::OtherFocusReason);
        } else if (keyboardOnCard && current) {
            current->clearFocus();
        }
        returnFocus_ = nullptr;
    }
    // Nobody sees a hidden screen fade: it changes at once there.
    if (!parentWidget() || !parentWidget()->isVisible()) {
        // Stopping midway does not run the finished handler, so the end state and the hiding are
        // set by hand.
        fade_->stop();
        setShown(presented ? 1.0 : 0.0);
        if (!presented) hide();
        return;
    }
    // Changing direction during a fade continues from the current point: closing at 0.4 runs back
    // from 0.4 to 0. A stopped animation set to Backward starts at its end.
    fade_->setDirection(presented ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (fade_->state() != QAbstractAnimation::Running) fade_->start();
}

void CaptionsAlertOverlay::setShown(double shown) {
    // The effect lives only while the overlay is part way in, so the card's own shadow draws plainly.
    if (shown >= 1.0) {
        // Replacing the effect deletes the old one, so the pointer must be cleared with it.
        setGraphicsEffect(nullptr);
        opacity_ = nullptr;
        return;
    }
    if (!opacity_) {
        opacity_ = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(opacity_);
    }
    opacity_->setOpacity(shown);
}

bool CaptionsAlertOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CaptionsAlertOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, overlayDimming));
}

void CaptionsAlertOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In a 900 x 600 overlay a 352 x 144 card lands at (274, 228).
    card_->move((width() - card_->width()) / 2, (height() - card_->height()) / 2);
}

}  // namespace tessaloom
