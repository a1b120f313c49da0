/*
 * Shows a value held in the caller's binding as a slider and turns left-button presses and drags
 * into new values. Painting and dragging both measure from the track's left end, which lies
 * inset() pixels inside the widget, so the thumb lands under the pointer only while both use that
 * same inset. A drag sets the binding and asks for a repaint, which reads the value back.
 */
#include "Code/Common/UI/BidirectionalSlider.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Code/Common/UI/KitSliderPainter.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Code/Common/UIKit/SliderGeometry.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

namespace {
constexpr int sliderHeight = 20;
}  // namespace

BidirectionalSlider::BidirectionalSlider(unaflow::Binding<double> value, double minValue, double maxValue,
                                         double thumbRadius, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), minValue_(minValue), maxValue_(maxValue), thumbRadius_(thumbRadius) {
    setObjectName(QStringLiteral("bidirectionalSlider"));
    setFixedHeight(sliderHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BidirectionalSlider::sizeHint() const {
    return {200, sliderHeight};
}

void BidirectionalSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double inset = this->inset();
    // With a width of 200 and a radius of 8 the track runs from 8 to 192, leaving room for the
    // thumb at both ends.
    const double w = width() - 2 * inset;
    const auto geometry = bidirectionalSliderGeometry(value_.get(), minValue_, maxValue_, w);
    KitSliderPaint paint;
    paint.trackLeft = inset;
    paint.trackRight = inset + w;
    paint.centreY = height() / 2.0;
    paint.fillFrom = inset + geometry.fillX;
    paint.fillTo = inset + geometry.fillX + std::max(0.0, geometry.fillWidth);
    paint.thumbX = inset + geometry.thumbCenterX;
    paint.thumbRadius = inset;
    paintKitSlider(painter, paint);
}

void BidirectionalSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragTo(event->position().x());
    }
}

void BidirectionalSlider::mouseMoveEvent(QMouseEvent* event) {
    // In a move event button() is empty; buttons() tells what is held down.
    if (event->buttons() & Qt::LeftButton) {
        dragTo(event->position().x());
    }
}

double BidirectionalSlider::inset() const {
    // At the fixed height of 20 a radius of 14 becomes 10, so the thumb is not cut off.
    return std::clamp(thumbRadius_, 0.0, height() / 2.0);
}

void BidirectionalSlider::dragTo(double x) {
    const double inset = this->inset();
    // Without a result the binding is left untouched.
    if (const auto value = bidirectionalSliderValue(x - inset, width() - 2 * inset, minValue_, maxValue_)) {
        value_.set(*value);
        update();
    }
}

}  // namespace tessaloom
