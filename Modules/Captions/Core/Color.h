#pragma once

namespace captions {

// A colour as the title models store it: device RGB components and alpha, each a double in 0...1.
//
// Colours are compared exactly, component by component. They are written to files as text (the
// saved session, FCPXML), so they must come back bit for bit; QColor keeps 16-bit channels and would
// turn 0.5 into 0.50000762..., which is why the model never stores one. Convert to QColor only to paint.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace captions
