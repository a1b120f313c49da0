#include "Code/Common/UI/BidirectionalSlider.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Code/Common/UIKit/NamedColors.h"
#include "Code/Common/UIKit/SliderGeometry.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

namespace {
constexpr int sliderHeight = 20;
constexpr double trackHeight = 4;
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
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = this->inset();
    const double w = width() - 2 * inset;
    const double middle = height() / 2.0;
    painter.translate(inset, 0);
    QPainterPath track;
    track.addRoundedRect(QRectF(0, middle - trackHeight / 2, w, trackHeight), 4, 4);
    painter.fillPath(track, basekit::toQColor(NamedColors::grey20()));

    const auto geometry = bidirectionalSliderGeometry(value_.get(), minValue_, maxValue_, w);
    if (geometry.fillWidth > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(geometry.fillX, middle - trackHeight / 2, geometry.fillWidth, trackHeight),
                            trackHeight / 2, trackHeight / 2);
        painter.fillPath(fill, basekit::toQColor(NamedColors::quaternary()));
    }
    const double radius = inset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(basekit::toQColor(NamedColors::grey()));
    painter.drawEllipse(QPointF(geometry.thumbCenterX, middle), radius, radius);
}

void BidirectionalSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragTo(event->position().x());
    }
}

void BidirectionalSlider::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        dragTo(event->position().x());
    }
}

double BidirectionalSlider::inset() const {
    return std::clamp(thumbRadius_, 0.0, height() / 2.0);
}

void BidirectionalSlider::dragTo(double x) {
    const double inset = this->inset();
    if (const auto value = bidirectionalSliderValue(x - inset, width() - 2 * inset, minValue_, maxValue_)) {
        value_.set(*value);
        update();
    }
}

}  // namespace tessaloom
