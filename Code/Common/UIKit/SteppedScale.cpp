#include "Code/Common/UIKit/SteppedScale.h"

#include <algorithm>
#include <cmath>

namespace tessaloom {

namespace {
constexpr double maximumTicks = 10000;
}

SteppedScale::SteppedScale(double minValue, double maxValue, double step)
    : min_(std::isfinite(minValue) ? minValue : 0) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue) || !std::isfinite(step) || step <= 0 ||
        maxValue < minValue) {
        return;
    }
    // A small tolerance, so 0..1 by 0.1 keeps its last stop despite rounding in the division.
    const double steps = std::floor((maxValue - minValue) / step + 1e-9);
    if (!(steps + 1 <= maximumTicks)) {
        return;
    }
    step_ = step;
    count_ = static_cast<int>(steps) + 1;
}

double SteppedScale::valueAt(int tick) const {
    return min_ + step_ * std::clamp(tick, 0, count_ - 1);
}

int SteppedScale::tickNearest(double value) const {
    if (std::isnan(value)) {
        return 0;
    }
    const double position = std::round((value - min_) / step_);
    return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(count_ - 1)));
}

std::int64_t SteppedScale::labelNumber(int tick) const {
    const double value = std::trunc(valueAt(tick));
    // 2^63 is exactly representable; anything at or beyond it is clamped instead of overflowing.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) {
        return INT64_MAX;
    }
    if (value < -limit) {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace tessaloom
