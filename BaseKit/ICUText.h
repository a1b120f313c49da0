#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace basekit {

// The one checked way between UTF-8 text and ICU. ICU counts in int32_t, so a longer text cannot be
// handed over at all: unicodeString() throws std::length_error("text too long") rather than letting
// the length wrap. Ill-formed UTF-8 becomes U+FFFD per maximal subpart, exactly as repairedUTF8()
// does; callers that must refuse broken input check isValidUTF8() first.
inline constexpr std::size_t maxICUTextBytes = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

icu::UnicodeString unicodeString(std::string_view utf8);

std::string utf8String(const icu::UnicodeString& text);

}  // namespace basekit
