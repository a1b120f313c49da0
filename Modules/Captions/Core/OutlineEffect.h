#pragma once

#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/FillType.h"
#include "Modules/Captions/Core/GradientFill.h"

namespace captions {

// A stroke around the letters. A value made without arguments is the effect's default: off, white,
// transparent, no width.
struct OutlineEffect {
    bool isEnabled = false;
    FillType fillType = FillType::color;
    Color color = Color::white();
    GradientFill gradient{};
    double opacity = 0;  // a percentage
    double blur = 0;
    double width = 0;

    friend constexpr bool operator==(const OutlineEffect&, const OutlineEffect&) = default;
};

}  // namespace captions
