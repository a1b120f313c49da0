#pragma once

#include <string>

namespace tessaloom {

// Ascender and descender of a font, in points; the descender is negative below the baseline.
struct FontMetrics {
    double ascender = 0;
    double descender = 0;
    friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

// Measures fonts for the title position. A family that no installed font has is measured with the
// system font at the same size, so a measurement never fails.
class FontMetricsProvider {
public:
    virtual ~FontMetricsProvider() = default;
    virtual FontMetrics metrics(const std::string& family, double size) const = 0;
};

// The y of a title centred on the frame's middle for that font: (A + D) x -0.5.
inline double centredPositionY(const FontMetricsProvider& provider, const std::string& family, double size) {
    const FontMetrics metrics = provider.metrics(family, size);
    return (metrics.ascender + metrics.descender) * -0.5;
}

}  // namespace tessaloom
