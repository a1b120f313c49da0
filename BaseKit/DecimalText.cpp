/*
 * Writes doubles as text with std::to_chars, which ignores the locale, after handling not-a-number
 * and the infinities separately.
 */
#include "BaseKit/DecimalText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace basekit {

std::string shortestDecimalText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    std::array<char, 64> buffer{};
    // Without a precision argument, to_chars picks the fewest digits that read back as the same
    // value.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buffer.data(), result.ptr);
    // Fixed form writes whole numbers without a point, so 50 arrives as "50" and leaves as "50.0".
    if (plain && text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string twoDecimalsText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Up to 309 integer digits, the point and two decimals.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    // to_chars adds no terminating zero; result.ptr marks the end.
    return std::string(buffer.data(), result.ptr);
}

}  // namespace basekit
