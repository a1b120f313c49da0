#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QToolButton>

#include "ColorPickerPopover/ColorPanelViewController.h"
#include "ColorPickerPopover/ColorPanelViewControllerDelegate.h"
#include "ColorPickerPopover/PopoverColorWellDelegate.h"

namespace basekit {

// A colour swatch that, when clicked, opens the colour panel's picker in a pop-over at its right
// edge instead of the floating panel. One well is active at a time: activating one deactivates every
// registered well first. A colour picked in the pop-over becomes the well's colour, and then the
// delegate hears of it; opening the pop-over never reports the well's own colour.
//
// QColorDialog has no toolbar of picker modes to mirror above the borrowed picker, no swatch that
// needs a refresh after moving, and no private message that deactivates every other colour well, so
// those steps of activation are absent; the dialog keeps its own size instead of 200 by 350, which
// would crop it. A well outside any window has nothing to attach a pop-over to: activating it only
// deactivates the others.
class PopoverColorWell : public QToolButton, public ColorPanelViewControllerDelegate {
public:
    explicit PopoverColorWell(QWidget* parent = nullptr, platform::ColorPanel& panel = platform::ColorPanel::shared());
    ~PopoverColorWell() override;

    PopoverColorWellDelegate* delegate = nullptr;  // not owned

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void activate();
    void deactivate();
    bool isActive() const { return popover_ != nullptr; }
    // The open pop-over window, or nullptr.
    QWidget* popover() const { return popover_; }
    ColorPanelViewController& colorPanelViewController() const { return *controller_; }

    void colorPanelDidChangeColor(const QColor& color) override;

    // The wells that stand in a widget tree, in the order they were put there; a well re-parented
    // without leaving the tree stands twice.
    static const std::vector<PopoverColorWell*>& registeredWells();

    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void popoverWillClose();

    platform::ColorPanel& panel_;
    QColor color_ = Qt::white;
    // Owned here, not by the pop-over window, so the well's controller outlives each pop-over.
    std::unique_ptr<ColorPanelViewController> controller_;
    QPointer<QWidget> popover_;
    bool closing_ = false;
};

}  // namespace basekit
