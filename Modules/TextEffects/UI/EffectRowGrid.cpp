/*
 * Makes the parts that effect rows are built from, with fixed widths so that the columns of
 * separate rows line up. Each maker returns a widget owned by the given parent and leaves its
 * placing to the caller; EffectColorRow joins the grid label and a colour well into a finished
 * row.
 */
#include "Modules/TextEffects/UI/EffectRowGrid.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSlider>

#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::TextEffects;

QLabel* makeEffectGridLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    nameTextEffectsPart(*label, TextEffects::rowLabel);
    label->setFixedWidth(130);
    label->setFont(Font::callout());
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The palette is copied, changed in one role and set back, so the label's other colours stay
    // as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor("white"));
    label->setPalette(palette);
    return label;
}

QSlider* makeEffectRowSlider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    nameTextEffectsPart(*slider, TextEffects::rowSlider);
    slider->setFixedWidth(189);
    QPalette palette = slider->palette();
    palette.setColor(QPalette::Highlight, qColor("quaternary"));
    slider->setPalette(palette);
    return slider;
}

QLineEdit* makeEffectRowField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    nameTextEffectsPart(*field, TextEffects::rowField);
    field->setFixedWidth(130);
    return field;
}

QPushButton* makeEffectResetButton(QWidget* parent) {
    auto* reset = new QPushButton(QString::fromStdString(platform::Localizer::localized("common_reset")), parent);
    nameTextEffectsPart(*reset, TextEffects::rowReset);
    reset->setFlat(true);
    reset->setFont(Font::caption1());
    // Measured after setFont, because the width depends on the caption font. A word 24 pixels wide
    // gets the minimum of 30, and one 41 wide gets 43.
    reset->setFixedWidth(std::max(30, reset->fontMetrics().horizontalAdvance(reset->text()) + 2));
    reset->setCursor(Qt::PointingHandCursor);
    reset->setFocusPolicy(Qt::NoFocus);  // a plain text button: no focus frame around the word
    // HexArgb writes the alpha into the colour name, so a translucent colour keeps its opacity in
    // the style sheet.
    reset->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }")
                             .arg(qColor("grey90").name(QColor::HexArgb)));
    return reset;
}

EffectColorRow::EffectColorRow(const QString& label, unaflow::Binding<captions::Color> color,
                               std::shared_ptr<unaflow::Executor> main, QWidget* parent)
    : QWidget(parent),
      label_(makeEffectGridLabel(label, this)),
      well_(new basekit::ColorPickerPopoverView(std::move(color), std::move(main), this)) {
    nameTextEffectsPart(*this, TextEffects::colorRow);
    // makeEffectGridLabel has already named the label as a row label; this gives it the colour
    // row's own name.
    nameTextEffectsPart(*label_, TextEffects::colorLabel);
    nameTextEffectsPart(*well_, TextEffects::colorWell);
    well_->setFixedSize(48, 22);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // With no spacing or margins, the label's fixed width alone puts the well at 130. The stretch
    // at the end takes the spare width, so neither part moves when the row grows.
    row->setSpacing(0);
    row->addWidget(label_);
    row->addWidget(well_, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

}  // namespace tessaloom
