#pragma once

#include <string_view>

#include "Modules/Captions/Core/Color.h"

namespace tessaloom {

// A colour from a hexadecimal text: "RGB", "RRGGBB" or "AARRGGBB" (alpha first), with any
// punctuation or spaces around it ignored and an optional "0x". Never fails: digits that cannot be
// read count as 0, and a text of any other length gives an almost transparent (1, 1, 0, 1) / 255.
captions::Color colorFromHex(std::string_view text);

}  // namespace tessaloom
