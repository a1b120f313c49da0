#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Modules/Captions/Core/Color.h"

namespace captions {

// Colour strings: how title colours travel into the FCPXML document and the saved session. Four
// numbers, red, green, blue and alpha, in the shortest form that reads back to the same double,
// joined by single blanks ("1.0 1.0 1.0 1.0" is opaque white, "0.0 0.0 0.0 0.5" half black).

// What the writers use where a colour has no colour string: opaque white, written just so.
inline constexpr std::string_view fallbackColorString = "1 1 1 1";

// The colour string of `color`, written as the components come (no rounding, no clamping: the model
// already holds device RGB). Nothing when a component is not a finite number, because such a text
// would not read back as a colour.
std::optional<std::string> rgbaString(const Color& color);

// rgbaString(color), or fallbackColorString when there is none.
std::string rgbaStringOrWhite(const Color& color);

// The FCPXML colour parameter value: the first three blank-separated parts of a colour string, joined
// by single blanks; a missing part reads "1". Opaque red gives "1.0 0.0 0.0"; a colour without a
// colour string gives "1 1 1".
std::string fcpxmlColorParam(const Color& color);
std::string fcpxmlColorParam(std::string_view colorString);

// The `index`-th (0-based) part of `colorString` split at every single blank, empty parts kept;
// "1" when there are fewer parts.
std::string colorStringPart(std::string_view colorString, std::size_t index);

}  // namespace captions
