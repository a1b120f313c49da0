/*
 * Stacks a tick slider over a row of number labels and keeps each label centred under its tick.
 * The constructor makes one label per tick, in tick order, and placeLabels() relies on that order
 * to pair them. The labels belong to no layout, so their geometry comes from placeLabels() alone,
 * which runs on every resize and show.
 */
#include "Code/Common/UI/SteppableSliderWithNSSlider.h"

#include <cmath>

#include <QVBoxLayout>

#include "BaseKit/StringFormat.h"
#include "Code/Common/UI/SteppableNSSlider.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {
constexpr int labelRowHeight = 60;
}

SteppableSliderWithNSSlider::SteppableSliderWithNSSlider(double minValue, double maxValue, double step,
                                                         unaflow::Binding<double> value, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("steppableSliderWithLabels"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    slider_ = new SteppableNSSlider(std::move(value), minValue, maxValue, step, this);
    column->addWidget(slider_);
    labelRow_ = new QWidget(this);
    labelRow_->setFixedHeight(labelRowHeight);
    column->addWidget(labelRow_);
    column->addStretch(1);

    // The format is looked up once and filled in for each tick, so a label's text stays as it was
    // when the widget was built.
    const std::string key = platform::Localizer::localized("%lld");
    const auto& scale = slider_->scale();
    for (int tick = 0; tick < scale.tickCount(); ++tick) {
        auto* label = new QLabel(QString::fromStdString(basekit::format(key, scale.labelNumber(tick))), labelRow_);
        label->setObjectName(QStringLiteral("sliderLabel_%1").arg(tick));
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, basekit::toQColor(NamedColors::grey50()));
        label->setPalette(palette);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        labels_.push_back(label);
    }
}

// Only the slider follows the bound value; the label texts depend on the scale alone.
void SteppableSliderWithNSSlider::refresh() {
    slider_->refresh();
}

void SteppableSliderWithNSSlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLabels();
}

void SteppableSliderWithNSSlider::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeLabels();
}

void SteppableSliderWithNSSlider::placeLabels() {
    if (labels_.empty()) {
        return;
    }
    // Every label gets the same cell, as wide as the space between two ticks (or its text, when that
    // is wider), centred on its tick.
    const double cell = labels_.size() > 1 ? slider_->tickCentre(1) - slider_->tickCentre(0) : width();
    for (std::size_t tick = 0; tick < labels_.size(); ++tick) {
        QLabel* label = labels_[tick];
        const int cellWidth = std::max(label->sizeHint().width(), static_cast<int>(std::floor(cell)));
        const QPointF onSlider(slider_->tickCentre(static_cast<int>(tick)), 0);
        // tickCentre() answers in the slider's coordinates while the label is placed in the row's,
        // so the point goes through their common parent.
        const double centre = labelRow_->mapFrom(this, slider_->mapTo(this, onSlider)).x();
        const int lineHeight = label->sizeHint().height();
        // The labels' centre line lies 30 points below the top of the slider.
        const int top = 30 - slider_->height() - lineHeight / 2;
        label->setGeometry(static_cast<int>(std::lround(centre - cellWidth / 2.0)), std::max(0, top), cellWidth,
                           lineHeight);
    }
}

}  // namespace tessaloom
