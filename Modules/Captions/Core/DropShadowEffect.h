#pragma once

#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/FillType.h"
#include "Modules/Captions/Core/GradientFill.h"

namespace captions {

// A shadow of the letters, moved by `distance` in the direction `angle` (degrees). A value made
// without arguments is the effect's default: off, white, transparent, not moved.
struct DropShadowEffect {
    bool isEnabled = false;
    FillType fillType = FillType::color;
    Color color = Color::white();
    GradientFill gradient{};
    double opacity = 0;  // a percentage
    double blur = 0;
    double distance = 0;
    double angle = 0;

    friend constexpr bool operator==(const DropShadowEffect&, const DropShadowEffect&) = default;
};

}  // namespace captions
