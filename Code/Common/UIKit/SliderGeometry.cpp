/*
 * Converts a slider's value to positions along its track and a pointer position back to a value,
 * with both directions refusing the same unusable ranges and widths.
 */
#include "Code/Common/UIKit/SliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace tessaloom {

namespace {
bool usable(double minValue, double maxValue, double width) {
    // The difference is tested as well because finite ends such as -1e308 and 1e308 overflow to
    // infinity when subtracted.
    return std::isfinite(minValue) && std::isfinite(maxValue) && std::isfinite(width) && width > 0 &&
           maxValue > minValue && std::isfinite(maxValue - minValue);
}
}  // namespace

BidirectionalSliderGeometry bidirectionalSliderGeometry(double value, double minValue, double maxValue, double width) {
    if (!usable(minValue, maxValue, width) || !std::isfinite(value)) {
        return {0, 0, 0};
    }
    const double range = maxValue - minValue;
    const double fill = value / range * width;
    BidirectionalSliderGeometry geometry;
    geometry.fillWidth = std::fabs(fill);
    // For -50 in -100..100 over 200 points, fill is -50, so it spans 50 to 100; a positive value
    // starts at the middle, 100.
    geometry.fillX = std::min(width / 2, fill + width / 2);
    geometry.thumbCenterX = (value - minValue) / range * width;
    return geometry;
}

std::optional<double> bidirectionalSliderValue(double x, double width, double minValue, double maxValue) {
    if (!usable(minValue, maxValue, width) || !std::isfinite(x)) {
        return std::nullopt;
    }
    const double value = std::round(minValue + (x / width) * (maxValue - minValue));
    // Rounding can leave a fractional range: at the end of 0..2.5 it gives 3, which is brought
    // back to 2.5.
    return std::clamp(value, minValue, maxValue);
}

}  // namespace tessaloom
