#pragma once

#include <string>
#include <string_view>

namespace tessaloom {

// The text of a number of pixels: a whole number without decimals ("12px"), any other number with two
// ("12.50px", "-0.00px" for -0.004). Written without the C locale, so a decimal comma never appears.
// Infinite and NaN values (which typed text cannot produce) are written "infpx", "-infpx", "nanpx".
std::string formatPixels(double value);

// The number typed into a pixels field: spaces and tabs trimmed at both ends, every "px" removed, the
// rest read as a decimal number in the C notation (an optional sign, digits, a point, an exponent),
// then rounded to two decimals, halves away from zero. Text that is not a number, and text that reads
// as infinite or NaN ("inf", "nan", "1e999"), count as 0, so such a number never reaches a binding.
double parsePixels(std::string_view text);

}  // namespace tessaloom
