#pragma once

#include "Modules/Captions/Core/Color.h"

namespace tessaloom {

// Legibility measured as the web's accessibility guidelines measure it (relative luminance of sRGB
// colours), so the palette can be checked by a test instead of by eye.

// The colour `over` laid on the opaque `under` (source-over, in sRGB as the painter blends).
captions::Color composite(captions::Color over, captions::Color under);

// 0 for black to 1 for white; the alpha channel is ignored (composite first).
double relativeLuminance(captions::Color color);

// From 1 (the same luminance) to 21 (black against white); symmetric.
double contrastRatio(captions::Color a, captions::Color b);

// Text that reads on a fill: at least this ratio for text, at least the lower one for disabled text
// and for the shapes a control cannot be used without (a slider's fill, a focus frame).
inline constexpr double textContrast = 4.5;
inline constexpr double shapeContrast = 3.0;

// White when white text reaches textContrast on the (opaque) fill, else black: a button filled
// with a light colour gets dark text. One of the two always reaches textContrast (black, not the
// near-black background, is what guarantees it for the mid tones).
captions::Color readableTextOn(captions::Color fill);

}  // namespace tessaloom
