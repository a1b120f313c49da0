/*
 * Calculates how strongly two colours contrast and picks white or black text for a fill. Channels
 * are made linear, weighted into a luminance and compared as a ratio.
 */
#include "Code/Common/UIKit/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tessaloom {

using captions::Color;

namespace {

double linearChannel(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

Color composite(Color over, Color under) {
    const double a = std::clamp(over.alpha, 0.0, 1.0);
    return Color{over.red * a + under.red * (1 - a), over.green * a + under.green * (1 - a),
                 over.blue * a + under.blue * (1 - a), 1};
}

double relativeLuminance(Color color) {
    return 0.2126 * linearChannel(color.red) + 0.7152 * linearChannel(color.green) + 0.0722 * linearChannel(color.blue);
}

// Taking the larger luminance as numerator makes the argument order irrelevant: white and black
// give 1.05 / 0.05 = 21, equal colours 1.
double contrastRatio(Color a, Color b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color readableTextOn(Color fill) {
    return contrastRatio(Color::white(), fill) >= textContrast ? Color::white() : Color::black();
}

}  // namespace tessaloom
