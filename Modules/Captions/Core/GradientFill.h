#pragma once

#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/InterpolationMode.h"

namespace captions {

// A two-colour gradient fill of a text effect. A value made without arguments is the default
// gradient every effect starts with: white to black over the whole axis, smooth, at angle 0.
struct GradientFill {
    Color startColor = Color::white();
    Color endColor = Color::black();
    double startLocation = 0;
    double endLocation = 1;
    double midpoint = 0.5;
    InterpolationMode interpolation = InterpolationMode::smooth;
    double angle = 0;

    friend constexpr bool operator==(const GradientFill&, const GradientFill&) = default;
};

}  // namespace captions
