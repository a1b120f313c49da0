/*
 * Turns pointer movement into changes of a number. The recent samples are reduced to an expected
 * further distance, and a step adds that and the latest movement to the previous value. Neither
 * function keeps state, so the samples, the last translation and the last value come from the
 * caller each time.
 */
#include "Code/Common/UIKit/DragStep.h"

namespace tessaloom {

namespace {
constexpr std::uint64_t speedWindowMs = 50;
constexpr double predictionHorizonSeconds = 0.1;
}  // namespace

double dragStep(Axis axis, DragVector translation, DragVector lastTranslation, DragVector predictedRemaining,
                double lastValue) {
    double movement = 0;
    double remaining = 0;
    if (axis == Axis::y) {
        // Screen y grows downwards; dragging up must increase the number.
        movement = -(translation.y - lastTranslation.y);
        remaining = -(predictedRemaining.y * 4);
    } else {
        movement = translation.x - lastTranslation.x;
        remaining = predictedRemaining.x * 4;
    }
    // Moving from y -10 to -30 with 5 more points upwards expected gives movement 20 and remaining
    // 20, so the value rises by 2 + 1 = 3.
    return lastValue + movement * 0.1 + remaining * 0.05;
}

DragVector predictedRemainingTravel(std::span<const DragSample> samples) {
    if (samples.size() < 2) {
        return {};
    }
    const DragSample& newest = samples.back();
    // The oldest sample still inside the window; timestamps from a clock that jumped back are ignored.
    const DragSample* oldest = nullptr;
    for (const auto& sample : samples.first(samples.size() - 1)) {
        if (sample.timestamp <= newest.timestamp && newest.timestamp - sample.timestamp <= speedWindowMs) {
            oldest = &sample;
            break;
        }
    }
    // Equal timestamps would make the division below divide by zero.
    if (oldest == nullptr || oldest->timestamp == newest.timestamp) {
        return {};
    }
    const double seconds = static_cast<double>(newest.timestamp - oldest->timestamp) / 1000.0;
    // 10 points covered in 40 ms give a scale of 0.1 / 0.04 = 2.5, hence 25 points still to come.
    const double scale = predictionHorizonSeconds / seconds;
    return {(newest.position.x - oldest->position.x) * scale, (newest.position.y - oldest->position.y) * scale};
}

}  // namespace tessaloom
