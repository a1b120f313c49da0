#pragma once

class QColor;

namespace basekit {

class PopoverColorWell;

// Hears the colours a pop-over well takes from its picker.
class PopoverColorWellDelegate {
public:
    virtual ~PopoverColorWellDelegate() = default;
    virtual void colorWell(PopoverColorWell& well, const QColor& color) = 0;
};

}  // namespace basekit
