/*
 * Turns a text style into a QFont and sets it on a widget, skipping null.
 */
#include "Code/Common/UI/CustomFont.h"

#include <QWidget>

#include "Code/Common/UI/Font.h"

namespace tessaloom {

QFont CustomFont::font() const { return Font::of(customFontSpec(textStyle)); }

void CustomFont::apply(QWidget* widget) const {
    if (widget) widget->setFont(font());
}

}  // namespace tessaloom
