#pragma once

#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/FillType.h"
#include "Modules/Captions/Core/GradientFill.h"

namespace captions {

// The fill of the letters themselves. While it is on, its colour is the text colour of the preview
// and the export. A value made without arguments is the effect's default: on, white, fully opaque.
struct FaceEffect {
    bool isEnabled = true;
    FillType fillType = FillType::color;
    Color color = Color::white();
    GradientFill gradient{};
    double opacity = 100;  // a percentage
    double blur = 0;

    friend constexpr bool operator==(const FaceEffect&, const FaceEffect&) = default;
};

}  // namespace captions
