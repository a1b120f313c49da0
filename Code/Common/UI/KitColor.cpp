/*
 * Converts the kit's toolkit-neutral colours and gradients to Qt's types; lookups by name end in
 * the same conversion.
 */
#include "Code/Common/UI/KitColor.h"

#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

QColor qColor(const captions::Color& color) { return basekit::toQColor(color); }

QColor qColor(std::string_view name) {
    if (auto color = NamedColors::named(name)) return qColor(*color);
    return QColor(255, 0, 255);
}

QLinearGradient qGradient(const LinearGradient& gradient) {
    QLinearGradient result(0, 0.5, 1, 0.5);
    result.setCoordinateMode(QGradient::ObjectMode);
    const auto count = gradient.stops.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A single stop sits at 0, which avoids dividing 0 by 0; three stops land at 0, 0.5 and 1.
        const double at = count == 1 ? 0.0 : double(i) / double(count - 1);
        result.setColorAt(at, qColor(gradient.stops[i]));
    }
    return result;
}

}  // namespace tessaloom
