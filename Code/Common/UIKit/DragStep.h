#pragma once

#include <cstdint>
#include <span>

#include "Code/Common/Models/Axis.h"

namespace tessaloom {

// A point or a distance in a widget's own coordinates (x right, y down), in points.
struct DragVector {
    double x = 0;
    double y = 0;
    friend bool operator==(const DragVector&, const DragVector&) = default;
};

// One step of dragging a numeric input's axis label. `translation` is the pointer's offset from where
// the drag began, `lastTranslation` the offset at the previous step, and `predictedRemaining` how much
// farther the pointer is expected to travel (see predictedRemainingTravel). Dragging up increases the
// number on the y axis; every other axis reads the horizontal movement. The result is
// lastValue + movement × 0.1 + (remaining × 4) × 0.05: neither rounded nor bounded.
double dragStep(Axis axis, DragVector translation, DragVector lastTranslation, DragVector predictedRemaining,
                double lastValue);

// A pointer position with the time it was seen (milliseconds of the event clock).
struct DragSample {
    std::uint64_t timestamp = 0;
    DragVector position;
};

// How much farther a dragging pointer will travel: Qt reports where the pointer is, not where a drag
// is heading, so the remaining travel is estimated as the pointer's recent speed (over the samples of
// the last 50 ms before the newest one) times 0.1 s. Fewer than two usable samples, or no time between
// them, give no remaining travel. Samples are in the order they were seen.
DragVector predictedRemainingTravel(std::span<const DragSample> samples);

}  // namespace tessaloom
