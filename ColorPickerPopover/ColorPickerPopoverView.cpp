/*
 * Joins a pop-over colour well to a colour binding, converting between the two colour types.
 * Binding to well is direct, through updateFromBinding; well to binding goes through the
 * coordinator, which posts the write to the main executor.
 */
#include "ColorPickerPopover/ColorPickerPopoverView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace basekit {

QColor toQColor(const captions::Color& color) { return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green), static_cast<float>(color.blue), static_cast<float>(color.alpha)); }

captions::Color fromQColor(const QColor& color) {
    // Converted first, so a colour held in another model such as HSV is read as red, green and
    // blue.
    const QColor rgb = color.toRgb();
    return captions::Color{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

void ColorPickerPopoverView::Coordinator::colorWell(PopoverColorWell&, const QColor& color) {
    // The view may be gone by the next turn; the write then goes nowhere.
    parent.main_->post([view = QPointer<ColorPickerPopoverView>(&parent), value = fromQColor(color)] {
        if (view) view->selectedColor.set(value);
    });
}

ColorPickerPopoverView::ColorPickerPopoverView(unaflow::Binding<captions::Color> binding, std::shared_ptr<unaflow::Executor> main,
                                               QWidget* parent, platform::ColorPanel& panel)
    : QWidget(parent), selectedColor(std::move(binding)), main_(std::move(main)),
      coordinator_(std::make_shared<Coordinator>(*this)), well_(new PopoverColorWell(this, panel)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(well_);
    // The well keeps a bare pointer, so the coordinator is held by this view.
    well_->delegate = coordinator_.get();
    updateFromBinding();
}

// Setting the well's colour does not call its delegate, so this never writes back into the
// binding.
void ColorPickerPopoverView::updateFromBinding() { well_->setColor(toQColor(selectedColor.get())); }

}  // namespace basekit
