#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/BundleInfo.h"

namespace basekit {

// Version texts read from a bundle's information dictionary.

// "CFBundleShortVersionString" when it is a text; "" otherwise.
std::string appVersion(const platform::BundleInfo& bundle);

// "CFBundleVersion" when it is a text, else "1", read as a leading integer: leading white space and
// a sign allowed, reading stops at the first non-digit, 0 when no digit leads, and the result limited
// to the signed 32-bit range ("12a" → 12, "99999999999" → 2147483647).
std::int32_t buildNumber(const platform::BundleInfo& bundle);

// appVersion, " (", buildNumber, ")": "2.1 (45)".
std::string appVersionWithBuildNumber(const platform::BundleInfo& bundle);

// The leading-integer reading used by buildNumber.
std::int32_t leadingInteger(std::string_view text);

}  // namespace basekit
