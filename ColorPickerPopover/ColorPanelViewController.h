#pragma once

#include <QPointer>
#include <QWidget>

#include "ColorPickerPopover/ColorPanelViewControllerDelegate.h"
#include "Platform/Widgets/ColorPanel.h"

namespace basekit {

// The content of a colour well's pop-over: while shown it borrows the colour panel's picker and
// reports every colour picked in it to its delegate; when it goes away it gives the picker back, so
// the floating panel shows it again when opened normally.
class ColorPanelViewController : public QWidget {
public:
    static constexpr const char* colorKeyPath = "color";

    explicit ColorPanelViewController(platform::ColorPanel& panel = platform::ColorPanel::shared(), QWidget* parent = nullptr);
    ~ColorPanelViewController() override;

    ColorPanelViewControllerDelegate* delegate = nullptr;  // not owned

    // Borrows the picker: hides the floating panel, puts the picker into this view and starts
    // reporting colours.
    void viewWillAppear();
    // Gives it back: stops reporting, and the picker returns to the panel. Safe to call twice.
    void viewWillDisappear();

    bool isObserving() const { return observation_.isActive(); }
    QWidget* colorView() const { return colorView_; }
    platform::ColorPanel& panel() const { return panel_; }

private:
    platform::ColorPanel& panel_;
    QPointer<QWidget> colorView_;
    platform::ColorPanel::Subscription observation_;
};

}  // namespace basekit
