#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "Modules/Captions/Core/Color.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace basekit {
class ColorPickerPopoverView;
}

namespace tessaloom {

// The parts of the row grid that the style panels line up on: a 130-wide label column, then a
// 189-wide main control, a 130-wide number field and the reset, 16 apart. Each part carries its name
// from AccessibilityIds::TextEffects.

// The label column: callout text in "white", leading-aligned (rowLabel).
QLabel* makeEffectGridLabel(const QString& text, QWidget* parent);
// The slider, tinted "quaternary" (rowSlider).
QSlider* makeEffectRowSlider(QWidget* parent);
// The number field (rowField).
QLineEdit* makeEffectRowField(QWidget* parent);
// The reset: "common_reset" as a plain caption in "grey90", 30 wide unless the word needs more, so it
// is never cut (rowReset).
QPushButton* makeEffectResetButton(QWidget* parent);

// A colour row: the grid label, then a 48 by 22 colour well over `color` (colorRow, colorLabel,
// colorWell). A colour picked in the well is written one turn of `main` later.
class EffectColorRow : public QWidget {
public:
    EffectColorRow(const QString& label, unaflow::Binding<captions::Color> color, std::shared_ptr<unaflow::Executor> main,
                   QWidget* parent);

    QLabel* label() const { return label_; }
    basekit::ColorPickerPopoverView* well() const { return well_; }

private:
    QLabel* label_;
    basekit::ColorPickerPopoverView* well_;
};

}  // namespace tessaloom
