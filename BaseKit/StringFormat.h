#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "BaseKit/FormatArgument.h"

namespace basekit {

// printf-style formatting for format strings that come from translations, without printf's undefined
// behaviour: a specifier is only ever filled from the typed argument list, so a translation with a
// wrong or extra specifier shows a wrong text, never a crash.
//
// Understood: "%@" and "%s" (any value's description), "%d" "%i" "%u" "%x" "%X" "%o" (integers; a
// real number is truncated, a text shown as it stands), "%f" "%F" "%e" "%E" "%g" "%G" (real numbers),
// "%c" (an integer as a character code, else the first whole character of the value's text), "%%",
// positional forms ("%2$@", "%1$d"), the flags "-+ 0#", a width, a precision (for "%s" in bytes, never
// cutting a character) and the length modifiers (hh h l ll q L z t j, which change nothing here).
// A specifier without an argument writes nothing; anything not understood is copied as it stands.
// Numbers never depend on the C locale.
std::string format(std::string_view format, const std::vector<FormatArgument>& parameters);

template <class... Arguments>
std::string format(std::string_view formatText, const Arguments&... arguments) {
    return format(formatText, std::vector<FormatArgument>{FormatArgument(arguments)...});
}

}  // namespace basekit
