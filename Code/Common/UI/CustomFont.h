#pragma once

#include <QFont>

#include "Code/Common/UIKit/Typography.h"

class QWidget;

namespace tessaloom {

// Text in the Poppins family at the face and size its desktop text style chooses (customFontSpec).
// There is no content-size category on the desktop, so nothing else takes part in the size.
struct CustomFont {
    NSTextStyle textStyle = NSTextStyle::body;

    QFont font() const;
    // Sets the font of `widget` (and so of the text it draws).
    void apply(QWidget* widget) const;
};

}  // namespace tessaloom
