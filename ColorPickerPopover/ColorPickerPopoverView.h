#pragma once

#include <memory>

#include <QWidget>

#include "ColorPickerPopover/PopoverColorWell.h"
#include "ColorPickerPopover/PopoverColorWellDelegate.h"
#include "Modules/Captions/Core/Color.h"
#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/runtime/Executor.h"

namespace basekit {

QColor toQColor(const captions::Color& color);
captions::Color fromQColor(const QColor& color);

// A pop-over well over a colour binding. The binding is read into the well when made and on every
// update(); a colour picked in the well is written into the binding one main-loop turn later, never
// inside the well's own colour update.
class ColorPickerPopoverView : public QWidget {
public:
    class Coordinator final : public PopoverColorWellDelegate {
    public:
        explicit Coordinator(ColorPickerPopoverView& parent) : parent(parent) {}
        void colorWell(PopoverColorWell& well, const QColor& color) override;
        ColorPickerPopoverView& parent;
    };

    ColorPickerPopoverView(unaflow::Binding<captions::Color> selectedColor, std::shared_ptr<unaflow::Executor> main,
                           QWidget* parent = nullptr, platform::ColorPanel& panel = platform::ColorPanel::shared());

    // Takes the bound colour into the well (call with new props).
    void updateFromBinding();

    PopoverColorWell* well() const { return well_; }
    unaflow::Binding<captions::Color> selectedColor;

private:
    std::shared_ptr<unaflow::Executor> main_;
    std::shared_ptr<Coordinator> coordinator_;
    PopoverColorWell* well_;
};

}  // namespace basekit
