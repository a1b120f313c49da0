#pragma once

#include <QLineEdit>

#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// A frameless text field bound to a number of pixels: it shows the number with "px" ("12px",
// "12.50px"), and when editing ends it reads the typed text (see parsePixels: any "px" removed, rounded
// to two decimals, text that is no finite number counts as 0) into the binding. The text is read and
// written without the C locale. Object name: "pixelsTextField".
class PixelsTextField : public QLineEdit {
public:
    explicit PixelsTextField(unaflow::Binding<double> value, QWidget* parent = nullptr);

    // Shows the bound number (call with new props).
    void refresh();

private:
    void commit();

    unaflow::Binding<double> value_;
};

}  // namespace tessaloom
