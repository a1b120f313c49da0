#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace captions {

// How a gradient runs between its two colours. The raw values are the integers the saved session
// stores.
enum class InterpolationMode { constant = 0, linear = 1, smooth = 2 };

// Every case, in declaration order.
inline constexpr std::array<InterpolationMode, 3> allInterpolationModes{
    InterpolationMode::constant, InterpolationMode::linear, InterpolationMode::smooth};

constexpr std::int64_t rawValue(InterpolationMode mode) { return static_cast<std::int64_t>(mode); }

// The case whose raw value is `raw` (0, 1 or 2), or nothing.
constexpr std::optional<InterpolationMode> interpolationModeFromRawValue(std::int64_t raw) {
    for (InterpolationMode mode : allInterpolationModes) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

}  // namespace captions
