/*
 * Moves the colour panel's single picker into this widget's layout and back, passing on its
 * colours in between. Appearing and disappearing are meant to pair up, and the destructor runs the
 * second in case the owner did not.
 */
#include "ColorPickerPopover/ColorPanelViewController.h"

#include <QVBoxLayout>

namespace basekit {

ColorPanelViewController::ColorPanelViewController(platform::ColorPanel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

ColorPanelViewController::~ColorPanelViewController() {
    // Before QWidget deletes our children, or the picker would go with them.
    viewWillDisappear();
}

void ColorPanelViewController::viewWillAppear() {
    panel_.hide();
    QWidget* picker = panel_.lendPicker(this);
    if (!picker) {
        colorView_ = nullptr;
        return;
    }
    layout()->addWidget(picker);
    colorView_ = picker;
    observation_ = panel_.observeColor([this](const QColor&) {
        if (delegate) delegate->colorPanelDidChangeColor(panel_.color());
    });
}

void ColorPanelViewController::viewWillDisappear() {
    // Reporting ends before the picker moves back.
    observation_.reset();
    // Null after a first call, or if the picker was destroyed meanwhile; then there is nothing to
    // return.
    if (colorView_) {
        layout()->removeWidget(colorView_);
        colorView_ = nullptr;
        panel_.takePickerBack();
    }
}

}  // namespace basekit
