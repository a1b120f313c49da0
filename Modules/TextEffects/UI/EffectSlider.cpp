/*
 * Turns a slider move, an edited number, a reset click or a double click into a call of the
 * owner's callback. write only reports the new value: props_.value stays as it was until the owner
 * answers with setProps, which then moves the slider and refreshes the field. Slider positions and
 * field text both pass through the conversions in EffectValuePaths.h, using the row description in
 * props_.
 */
#include "Modules/TextEffects/UI/EffectSlider.h"

#include <cmath>
#include <optional>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "Modules/TextEffects/UI/EffectRowGrid.h"
#include "Unaflow/Qt/EditorSetters.h"

namespace tessaloom {

namespace {

// QSlider holds whole numbers only, so halves round away from zero: 4.5 gives 5 and -4.5 gives -5.
int sliderStepOf(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

EffectSlider::EffectSlider(QWidget* parent) : QWidget(parent) {
    // The row's empty parts take clicks too (the double click), as on a clear background.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    label_ = makeEffectGridLabel(QString(), this);
    row->addWidget(label_);

    auto* controls = new QHBoxLayout();
    controls->setSpacing(16);
    slider_ = makeEffectRowSlider(this);
    controls->addWidget(slider_);
    field_ = makeEffectRowField(this);
    controls->addWidget(field_);
    reset_ = makeEffectResetButton(this);
    controls->addWidget(reset_);
    row->addLayout(controls);
    row->addStretch(1);

    // The row is read when the signal arrives, so a new row in setProps takes effect without
    // reconnecting.
    connect(slider_, &QSlider::valueChanged, this,
            [this](int position) { write(effectSliderValueFromSlider(props_.row, position)); });
    connect(field_, &QLineEdit::editingFinished, this, [this] { commitField(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { field_->clearFocus(); });
    connect(reset_, &QPushButton::clicked, this, [this] { write(props_.row.defaultValue); });
}

void EffectSlider::setProps(Props props) {
    props_ = std::move(props);
    if (label_->text() != props_.title) label_->setText(props_.title);
    // A narrower range makes QSlider clamp its value and emit valueChanged. Blocking the signal
    // keeps that clamp from being reported as a user's change.
    if (slider_->minimum() != sliderStepOf(props_.row.range.lower) ||
        slider_->maximum() != sliderStepOf(props_.row.range.upper)) {
        const QSignalBlocker blocker(slider_);
        slider_->setRange(sliderStepOf(props_.row.range.lower), sliderStepOf(props_.row.range.upper));
    }
    // Comes after the range update, since QSlider clamps a position to the range it has at that
    // moment.
    unaflow::setValueIfIdle(*slider_, sliderStepOf(effectSliderPosition(props_.row, props_.value)));
    unaflow::setTextIfIdle(*field_, fieldText());
}

std::string EffectSlider::locale() const { return props_.locale.empty() ? QLocale().name().toStdString() : props_.locale; }

QString EffectSlider::fieldText() const {
    return QString::fromStdString(effectSliderFieldText(props_.row, props_.value, locale()));
}

void EffectSlider::commitField() {
    // Leaving a field the user did not touch writes nothing: the shown text may be rounded.
    if (!field_->isModified()) return;
    // Cleared before writing: Return also drops the focus, so editingFinished can arrive twice,
    // and the second pass must find nothing to commit.
    field_->setModified(false);
    const std::optional<double> stored = effectSliderValueFromField(props_.row, field_->text().toStdString(), locale());
    // No number came out of the text, so the field goes back to props_.value and the owner hears
    // nothing.
    if (!stored) {
        const QSignalBlocker blocker(field_);
        field_->setText(fieldText());
        return;
    }
    {
        // Show what is stored (4.5 typed shows 5) before the store echoes it back.
        const QSignalBlocker blocker(field_);
        field_->setText(QString::fromStdString(effectSliderFieldText(props_.row, *stored, locale())));
    }
    write(*stored);
}

void EffectSlider::write(double value) {
    // A copy: the call may bring new props, which replace the function while it runs.
    const auto onChange = props_.onChange;
    if (onChange) onChange(value);
}

void EffectSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    write(props_.row.defaultValue);
    // Accepting the event keeps it from travelling on to the parent widget.
    event->accept();
}

}  // namespace tessaloom
