#pragma once

#include <optional>

namespace tessaloom {

// Where a bidirectional slider of `width` points draws its fill and thumb for `value` in
// [minValue, maxValue]. The fill grows from the middle of the track: right for a positive value, left
// for a negative one, |value| / (max - min) of the width, which assumes a range symmetric about zero.
// A slider with no width or an empty or reversed range draws no fill and its thumb at the leading end.
struct BidirectionalSliderGeometry {
    double fillX = 0;  // left edge of the fill
    double fillWidth = 0;
    double thumbCenterX = 0;

    friend bool operator==(const BidirectionalSliderGeometry&, const BidirectionalSliderGeometry&) = default;
};

BidirectionalSliderGeometry bidirectionalSliderGeometry(double value, double minValue, double maxValue, double width);

// The value a pointer at `x` points sets: minValue + (x / width) × (max - min), rounded to a whole
// number (halves away from zero) and clamped to the range. None when the slider has no width, the range
// is empty or reversed, or an input is not finite: a drag then changes nothing, so no NaN is written.
std::optional<double> bidirectionalSliderValue(double x, double width, double minValue, double maxValue);

}  // namespace tessaloom
