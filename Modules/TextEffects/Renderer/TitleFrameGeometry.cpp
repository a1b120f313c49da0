/*
 * Stateless conversions from title settings to pixel values, which pass inputs through `finite`
 * and also clean results whose arithmetic could overflow.
 */
#include "Modules/TextEffects/Renderer/TitleFrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaloom {

double TitleFrameGeometry::finite(double value) { return std::isfinite(value) ? value : 0.0; }

double TitleFrameGeometry::scaleFactor(double canvasHeight) { return finite(canvasHeight) / 1080.0; }

TitleFrameGeometry::Placement TitleFrameGeometry::placement(double canvasWidth, double canvasHeight, double x,
                                                            double y, double z) {
    Placement result;
    // A z of 500 gives 1.5; -1000 gives 0, at which the renderer draws nothing.
    result.scale = finite(finite(z) / 1000.0 + 1.0);
    result.dx = finite(finite(canvasWidth) / 1920.0 * finite(x));
    // At height 2160, a y of 100 gives -200: upwards.
    result.dy = finite(finite(canvasHeight) / -1080.0 * finite(y));
    return result;
}

double TitleFrameGeometry::boxCornerRadius(double boxWidth, double boxHeight, double roundness) {
    roundness = finite(roundness);
    if (roundness <= 0) return 0;
    const double halfShorter = std::max(0.0, std::min(finite(boxWidth), finite(boxHeight)) * 0.5);
    // For a 400 x 200 box, roundness 50 gives 70; from about 71.4 the cap of 100 holds.
    return std::min(halfShorter, finite(roundness * halfShorter * 1.4 / 100.0));
}

TitleFrameGeometry::Offset TitleFrameGeometry::shadowOffset(double distance, double angleDegrees) {
    const double angle = finite(angleDegrees) * std::numbers::pi / 180.0;
    distance = finite(distance);
    // An angle that overflows in the conversion makes both products NaN, hence no move.
    return {finite(distance * std::cos(angle)), finite(-distance * std::sin(angle))};
}

}  // namespace tessaloom
