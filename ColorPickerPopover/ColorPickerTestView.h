#pragma once

#include <memory>

#include <QWidget>

#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Modules/Captions/Core/Color.h"

class QLabel;

namespace basekit {

// A small window to try the well by hand: a title, the well, and a text in the picked colour.
class ColorPickerTestView : public QWidget {
public:
    explicit ColorPickerTestView(std::shared_ptr<unaflow::Executor> main, QWidget* parent = nullptr,
                                 platform::ColorPanel& panel = platform::ColorPanel::shared());

    captions::Color selectedColor() const { return selectedColor_; }
    ColorPickerPopoverView* picker() const { return picker_; }

private:
    void apply();

    captions::Color selectedColor_{0, 0, 1, 1};  // blue
    QLabel* title_;
    QLabel* selected_;
    ColorPickerPopoverView* picker_;
};

}  // namespace basekit
