#pragma once

#include <string_view>

#include "Modules/Captions/Core/Color.h"

namespace captions {

// The colour-string reader, the reverse of rgbaString (ColorString.h). The text is split at every
// single blank with empty parts kept; the first four parts are red, green, blue and alpha, a missing
// part reads "1". Each part must be one whole C-locale number (leading white space, a NUL or anything
// left over fails), and a part that fails counts as 1.0, so unreadable text gives opaque white.
// Values are taken as they stand, not clamped.
Color colorFromRgbaString(std::string_view text);

}  // namespace captions
