/*
 * Paints a rounded track and a gradient fill over it, either as wide as the progress or as a
 * runner moved by a timer. The setters change state and ask for a repaint; paintEvent derives all
 * geometry from progress_, indeterminate_ and phase_. The mode setter and the show and hide events
 * all go through updateRunning, which alone starts and stops the timer.
 */
#include "Code/Common/CustomViews/UI/GradientProgressView.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include "Code/Common/CustomViews/ProgressFigures.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

const QColor gradientBarStart(0x81, 0x34, 0xFE);
const QColor gradientBarEnd(0xC5, 0x30, 0xFA);
// The running stretch of an indeterminate bar: its share of the track and its steps per pass.
constexpr double gradientBarRunnerShare = 0.3;
constexpr int gradientBarRunnerSteps = 60;

}  // namespace

GradientProgressView::GradientProgressView(double progress, QWidget* parent)
    : QWidget(parent), progress_(clampedProgress(progress)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(barHeight);
}

void GradientProgressView::setProgress(double progress) {
    const double clamped = clampedProgress(progress);
    // Compares the clamped values, so going from 1 to 1.4 causes no repaint.
    if (clamped == progress_) return;
    progress_ = clamped;
    update();
}

void GradientProgressView::setIndeterminate(bool indeterminate) {
    if (indeterminate == indeterminate_) return;
    indeterminate_ = indeterminate;
    // Each change of mode restarts the runner from the leading edge; hiding the bar only pauses
    // it, with phase_ kept.
    phase_ = 0;
    updateRunning();
    update();
}

QSize GradientProgressView::sizeHint() const { return {300, barHeight}; }
QSize GradientProgressView::minimumSizeHint() const { return {0, barHeight}; }

void GradientProgressView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateRunning();
}

void GradientProgressView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateRunning();
}

// The runner ticks only while someone can see it.
void GradientProgressView::updateRunning() {
    const bool run = indeterminate_ && isVisible();
    // The timer is made on first need, so a bar that is never indeterminate has none. Later stops
    // keep it for reuse.
    if (run && !runner_) {
        runner_ = new QTimer(this);
        runner_->setInterval(30);
        connect(runner_, &QTimer::timeout, this, [this] {
            // At 30 ms a step, 60 steps make one trip there and back in about 1.8 seconds.
            phase_ = (phase_ + 1) % gradientBarRunnerSteps;
            update();
        });
    }
    if (!runner_) return;
    if (run && !runner_->isActive()) runner_->start();
    if (!run) runner_->stop();
}

void GradientProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(0, (height() - barHeight) / 2.0, width(), barHeight);
    const double radius = barHeight / 2.0;

    QColor grey = qColor(NamedColors::grey());
    grey.setAlphaF(0.3f);
    painter.setBrush(grey);
    painter.drawRoundedRect(track, radius, radius);

    QRectF fill = track;
    if (indeterminate_) {
        // The stretch goes to the trailing edge and back, starting at the leading one.
        const double runner = track.width() * gradientBarRunnerShare;
        const int half = gradientBarRunnerSteps / 2;
        // Folds the phase into a distance that rises to 30 and falls again. On a track 300 wide
        // the runner is 90, so phases 15 and 45 both give 15 and a left edge of 210 * 15 / 30 =
        // 105.
        const double there = phase_ <= half ? phase_ : gradientBarRunnerSteps - phase_;
        // The left edge is set before the width: setLeft keeps the right edge in place and so
        // changes the width, which the next call then fixes.
        fill.setLeft((track.width() - runner) * there / half);
        fill.setWidth(runner);
    } else {
        fill.setWidth(track.width() * progress_);
    }
    // At zero progress only the track is drawn.
    if (fill.width() <= 0) return;
    // The gradient spans the fill itself, so a short fill still runs from one colour to the other.
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, gradientBarStart);
    gradient.setColorAt(1, gradientBarEnd);
    painter.setBrush(gradient);
    painter.drawRoundedRect(fill, radius, radius);
}

}  // namespace tessaloom
