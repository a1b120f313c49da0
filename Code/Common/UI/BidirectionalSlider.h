#pragma once

#include <QWidget>

#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// A slider for values that may be negative: 20 points tall, a 4-point track, a fill that grows from
// the middle of the track towards the value (see bidirectionalSliderGeometry) and a round thumb. A
// press or drag anywhere on it writes the value under the pointer (the track is inset by the thumb's
// radius at both ends, so the thumb is never cut off), a whole number within the range.
// Before it has a width, or with an empty range, it writes nothing. Object name:
// "bidirectionalSlider".
class BidirectionalSlider : public QWidget {
public:
    BidirectionalSlider(unaflow::Binding<double> value, double minValue, double maxValue, double thumbRadius,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void dragTo(double x);
    // The track runs between the thumb's centres at both ends, so the thumb stays inside the widget.
    double inset() const;

    unaflow::Binding<double> value_;
    double minValue_;
    double maxValue_;
    double thumbRadius_;
};

}  // namespace tessaloom
