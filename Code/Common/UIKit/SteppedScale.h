#pragma once

#include <cstdint>
#include <vector>

namespace tessaloom {

// The stops of a slider that moves in steps: minValue, minValue + step, ... up to and including the
// last stop not beyond maxValue, one tick per stop. (One tick per step and one label per tick, the last
// value included: a count taken from maxValue alone would leave the labels off their ticks.)
// A step that is not positive or not finite, a reversed range, or a range of more than 10000 stops
// gives the single stop minValue (or 0 when minValue is not finite).
class SteppedScale {
public:
    SteppedScale(double minValue, double maxValue, double step);

    int tickCount() const { return count_; }
    double valueAt(int tick) const;  // clamped to the ticks
    // The tick nearest to `value` (clamped to the ticks; NaN gives the first).
    int tickNearest(double value) const;
    // The whole number shown under a tick: its value with the fraction dropped, kept within 64 bits.
    std::int64_t labelNumber(int tick) const;

private:
    double min_ = 0;
    double step_ = 1;
    int count_ = 1;
};

}  // namespace tessaloom
