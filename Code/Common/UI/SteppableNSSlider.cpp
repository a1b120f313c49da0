#include "Code/Common/UI/SteppableNSSlider.h"

#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

#include <cmath>

#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

namespace tessaloom {

SteppableNSSlider::SteppableNSSlider(unaflow::Binding<double> value, double minValue, double maxValue, double step,
                                     QWidget* parent)
    : QSlider(Qt::Horizontal, parent), value_(std::move(value)), scale_(minValue, maxValue, step) {
    setObjectName(QStringLiteral("steppableSlider"));
    // The slider moves over tick indices, so it can only ever stop on a tick.
    setRange(0, scale_.tickCount() - 1);
    setSingleStep(1);
    setPageStep(1);
    // The tick marks are painted here, in the kit's grey: the style's own follow the window colour and
    // vanish on the dark background.
    setTickPosition(QSlider::NoTicks);
    setMinimumHeight(26);
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, [this](int tick) { value_.set(scale_.valueAt(tick)); });
    refresh();
}

void SteppableNSSlider::refresh() {
    const QSignalBlocker quiet(this);
    setValue(scale_.tickNearest(value_.get()));
}

void SteppableNSSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(basekit::toQColor(NamedColors::grey50()), 1));
    const int bottom = height() - 1;
    for (int tick = 0; tick < scale_.tickCount(); ++tick) {
        const double x = std::floor(tickCentre(tick)) + 0.5;
        painter.drawLine(QPointF(x, bottom - 4), QPointF(x, bottom));
    }
}

double SteppableNSSlider::tickCentre(int tick) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int handleLength = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    const int span = groove.width() - handleLength;
    return groove.x() + handleLength / 2.0 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), tick, span, option.upsideDown);
}

}  // namespace tessaloom
