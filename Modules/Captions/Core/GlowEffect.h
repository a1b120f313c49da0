#pragma once

#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/FillType.h"
#include "Modules/Captions/Core/GradientFill.h"

namespace captions {

// A soft halo around the letters. A value made without arguments is the effect's default: off,
// white, transparent, no reach.
struct GlowEffect {
    bool isEnabled = false;
    FillType fillType = FillType::color;
    Color color = Color::white();
    GradientFill gradient{};
    double opacity = 0;  // a percentage
    double blur = 0;
    double radius = 0;

    friend constexpr bool operator==(const GlowEffect&, const GlowEffect&) = default;
};

}  // namespace captions
