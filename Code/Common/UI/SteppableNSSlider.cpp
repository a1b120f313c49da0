#include "Code/Common/UI/SteppableNSSlider.h"

#include "Code/Common/UI/KitSliderPainter.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

#include <algorithm>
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

void SteppableNSSlider::paintEvent(QPaintEvent*) {
    // The kit's slider look (the same as the bidirectional slider's), not the style's groove and
    // handle; the geometry stays the style's, so clicks and drags land where they are drawn.
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const double first = tickCentre(0);
    const double thumb = tickCentre(value());
    KitSliderPaint paint;
    paint.trackLeft = first;
    paint.trackRight = tickCentre(scale_.tickCount() - 1);
    paint.centreY = groove.center().y() + 0.5;
    paint.fillFrom = first;
    paint.fillTo = thumb;
    paint.thumbX = thumb;
    paint.thumbRadius = std::min(7.0, height() / 2.0 - 4);
    paint.focused = hasFocus();
    paintKitSlider(painter, paint);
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
