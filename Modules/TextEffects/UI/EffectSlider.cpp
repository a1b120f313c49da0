#include "Modules/TextEffects/UI/EffectSlider.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "Code/Common/UI/Font.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Code/Common/UI/KitColor.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/EditorSetters.h"

namespace tessaloom {

namespace {

void paintTextOfEffectRow(QWidget& widget, std::string_view colourName) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, qColor(colourName));
    palette.setColor(QPalette::ButtonText, qColor(colourName));
    widget.setPalette(palette);
}

int sliderStepOf(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

EffectSlider::EffectSlider(QWidget* parent) : QWidget(parent) {
    // The row's empty parts take clicks too (the double click), as on a clear background.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    label_ = new QLabel(this);
    nameTextEffectsPart(*label_, AccessibilityIds::TextEffects::rowLabel);
    label_->setFixedWidth(130);
    label_->setFont(Font::callout());
    label_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    paintTextOfEffectRow(*label_, "white");
    row->addWidget(label_);

    auto* controls = new QHBoxLayout();
    controls->setSpacing(16);
    slider_ = new QSlider(Qt::Horizontal, this);
    nameTextEffectsPart(*slider_, AccessibilityIds::TextEffects::rowSlider);
    slider_->setFixedWidth(189);
    QPalette sliderPalette = slider_->palette();
    sliderPalette.setColor(QPalette::Highlight, qColor("quaternary"));
    slider_->setPalette(sliderPalette);
    controls->addWidget(slider_);

    field_ = new QLineEdit(this);
    nameTextEffectsPart(*field_, AccessibilityIds::TextEffects::rowField);
    field_->setFixedWidth(130);
    controls->addWidget(field_);

    reset_ = new QPushButton(QString::fromStdString(platform::Localizer::localized("common_reset")), this);
    nameTextEffectsPart(*reset_, AccessibilityIds::TextEffects::rowReset);
    reset_->setFlat(true);
    reset_->setFont(Font::caption1());
    // 30 wide on the grid, wider when the word needs it (a translation, or the fallback face),
    // so it is never cut.
    reset_->setFixedWidth(std::max(30, reset_->fontMetrics().horizontalAdvance(reset_->text()) + 2));
    reset_->setCursor(Qt::PointingHandCursor);
    reset_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }")
                              .arg(qColor("grey90").name(QColor::HexArgb)));
    controls->addWidget(reset_);
    row->addLayout(controls);
    row->addStretch(1);

    connect(slider_, &QSlider::valueChanged, this,
            [this](int position) { write(effectSliderValueFromSlider(props_.row, position)); });
    connect(field_, &QLineEdit::editingFinished, this, [this] { commitField(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { field_->clearFocus(); });
    connect(reset_, &QPushButton::clicked, this, [this] { write(props_.row.defaultValue); });
}

void EffectSlider::setProps(Props props) {
    props_ = std::move(props);
    if (label_->text() != props_.title) label_->setText(props_.title);
    if (slider_->minimum() != sliderStepOf(props_.row.range.lower) ||
        slider_->maximum() != sliderStepOf(props_.row.range.upper)) {
        const QSignalBlocker blocker(slider_);
        slider_->setRange(sliderStepOf(props_.row.range.lower), sliderStepOf(props_.row.range.upper));
    }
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
    field_->setModified(false);
    const std::optional<double> stored = effectSliderValueFromField(props_.row, field_->text().toStdString(), locale());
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
    event->accept();
}

}  // namespace tessaloom
