/*
 * Paints a placeholder over a parent widget: a background fill with a gradient band whose place
 * depends on a phase from 0 to 1. A looping animation writes the phase and asks for a repaint, and
 * painting turns it into an offset. Showing the widget starts the animation, while deactivating or
 * freezing stops it. An event filter on the parent keeps both the same size.
 */
#include "ViewKit/AnimatedRedactedModifier.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace basekit {

AnimatedRedactedModifier::AnimatedRedactedModifier(QWidget* content, bool isActive, QColor backgroundColor,
                                                   QLinearGradient overlayGradient)
    : QWidget(content), isActive_(isActive), backgroundColor_(backgroundColor),
      overlayGradient_(std::move(overlayGradient)), sweep_(new QVariantAnimation(this)) {
    // Clicks go through to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    sweep_->setStartValue(0.0);
    sweep_->setEndValue(1.0);
    sweep_->setDuration(durationMs);
    sweep_->setEasingCurve(QEasingCurve::Linear);
    sweep_->setLoopCount(-1);
    connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toDouble();
        update();
    });
    // The filter reports only later resizes, so the current size is taken here.
    setGeometry(content->rect());
    content->installEventFilter(this);
    setVisible(isActive_);
}

void AnimatedRedactedModifier::setActive(bool active) {
    if (isActive_ == active) return;
    // Set before setVisible(), which can run showEvent() at once; startSweep() there would refuse
    // to start while the flag was still false.
    isActive_ = active;
    setVisible(active);
    if (!active) sweep_->stop();
    else raise();
}

void AnimatedRedactedModifier::setBackgroundColor(QColor color) {
    backgroundColor_ = color;
    update();
}

void AnimatedRedactedModifier::setOverlayGradient(QLinearGradient gradient) {
    overlayGradient_ = std::move(gradient);
    update();
}

void AnimatedRedactedModifier::freezeAt(double phase) {
    // Stopped first, so no later tick overwrites the phase. It holds until the next show event,
    // which starts the sweep again if active.
    sweep_->stop();
    phase_ = phase;
    update();
}

double AnimatedRedactedModifier::scaleFactor(double width, double height) {
    const double shorter = std::min(width, height);
    if (shorter <= 0) return 1.0;
    return std::sqrt(width * width + height * height) / shorter;
}

void AnimatedRedactedModifier::paintOverlay(QPainter& painter, const QSizeF& size, double phase) const {
    const double w = size.width();
    const double h = size.height();
    painter.save();
    // Clipped before the transforms, so the clip stays the upright rectangle and does not turn
    // with the band.
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.fillRect(QRectF(QPointF(0, 0), size), backgroundColor_);

    // Transforms apply innermost first: offset, then rotation, then scale, both about the centre.
    const double offset = (-offsetFactor + 2 * offsetFactor * phase) * w;
    const double scale = scaleFactor(w, h);
    painter.translate(w / 2, h / 2);
    painter.scale(scale, scale);
    painter.rotate(rotationDegrees);
    painter.translate(-w / 2, -h / 2);
    // Applied inside the rotation, so the band travels along its own tilted axis. For a width of
    // 200, phase 0 gives -500, 0.5 gives 0 and 1 gives 500, before scaling.
    painter.translate(offset, 0);

    // The gradient's own points are in unit space of the area.
    QLinearGradient band = overlayGradient_;
    band.setStart(overlayGradient_.start().x() * w, overlayGradient_.start().y() * h);
    band.setFinalStop(overlayGradient_.finalStop().x() * w, overlayGradient_.finalStop().y() * h);
    // Fills one area-sized rectangle only; once it has moved out of the clip, just the background
    // shows.
    painter.fillRect(QRectF(0, 0, w, h), band);
    painter.restore();
}

void AnimatedRedactedModifier::paintEvent(QPaintEvent*) {
    if (!isActive_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Before the first sweep the band waits at −2.5 × w.
    paintOverlay(painter, QSizeF(size()), animated_ ? phase_ : 0.0);
}

void AnimatedRedactedModifier::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    raise();
    if (!animated_) {
        animated_ = true;
    }
    startSweep();
}

void AnimatedRedactedModifier::startSweep() {
    if (isActive_ && sweep_->state() != QAbstractAnimation::Running) sweep_->start();
}

bool AnimatedRedactedModifier::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: the base call returns false, so the content still handles its
    // own resize.
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace basekit
