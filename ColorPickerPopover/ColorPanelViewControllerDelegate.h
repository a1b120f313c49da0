#pragma once

class QColor;

namespace basekit {

// Hears the colours picked in a borrowed colour panel.
class ColorPanelViewControllerDelegate {
public:
    virtual ~ColorPanelViewControllerDelegate() = default;
    virtual void colorPanelDidChangeColor(const QColor& color) = 0;
};

}  // namespace basekit
