#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QWidget>

class QVariantAnimation;
class QPainter;

namespace basekit {

// The shimmer over content that is still loading: an overlay child that covers its parent (the
// content) with `backgroundColor` and a gradient band sweeping across it, forever, while active.
// The band is the gradient offset along x by −2.5 × w (before the first sweep) to +2.5 × w, turned by
// −45° and scaled by the diagonal over the shorter side about the centre; one sweep takes 1.5 s,
// linear, and starts again from −2.5 × w without reversing. Everything is clipped to the content's
// rectangle. `animated` turns true when the band is first shown and is never reset.
class AnimatedRedactedModifier : public QWidget {
public:
    static constexpr double offsetFactor = 2.5;
    static constexpr double rotationDegrees = -45.0;
    static constexpr int durationMs = 1500;

    // Covers `content` (becomes its child and follows its size).
    AnimatedRedactedModifier(QWidget* content, bool isActive, QColor backgroundColor, QLinearGradient overlayGradient);

    bool isActive() const { return isActive_; }
    void setActive(bool active);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(QColor color);
    const QLinearGradient& overlayGradient() const { return overlayGradient_; }
    void setOverlayGradient(QLinearGradient gradient);
    bool animated() const { return animated_; }

    // The band's progress in the current sweep, 0 at −2.5 × w and 1 at +2.5 × w.
    double phase() const { return phase_; }
    // For still frames: stops the sweep and puts the band at `phase`.
    void freezeAt(double phase);

    // √(w² + h²) / min(w, h); 1 for an empty area.
    static double scaleFactor(double width, double height);
    // Draws the overlay for an area of `size` at `phase`, clipped to that area.
    void paintOverlay(QPainter& painter, const QSizeF& size, double phase) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startSweep();

    bool isActive_;
    QColor backgroundColor_;
    QLinearGradient overlayGradient_;
    bool animated_ = false;
    double phase_ = 0.0;
    QVariantAnimation* sweep_;
};

}  // namespace basekit
