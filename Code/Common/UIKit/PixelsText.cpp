#include "Code/Common/UIKit/PixelsText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tessaloom {

namespace {

std::string fixed(double value, int decimals) {
    std::array<char, 400> buffer{};  // enough for any double written in full
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        return "0";
    }
    return std::string(buffer.data(), end);
}

std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string formatPixels(double value) {
    if (std::isnan(value)) {
        return "nanpx";
    }
    if (std::isinf(value)) {
        return value > 0 ? "infpx" : "-infpx";
    }
    if (value == std::trunc(value)) {
        // Written digit by digit, never through an integer cast, which would overflow beyond 2^63.
        return (value == 0 ? std::string("0") : fixed(value, 0)) + "px";
    }
    return fixed(value, 2) + "px";
}

double parsePixels(std::string_view text) {
    std::string rest;
    const std::string_view trimmed = trimSpacesAndTabs(text);
    for (std::size_t i = 0; i < trimmed.size();) {
        if (trimmed.substr(i, 2) == "px") {
            i += 2;
        } else {
            rest.push_back(trimmed[i++]);
        }
    }
    std::string_view digits = rest;
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
        digits.remove_prefix(1);  // from_chars reads no plus sign; the C notation allows one
    }
    double number = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, std::chars_format::general);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(number)) {
        return 0;
    }
    // Beyond 2^52 every double is already whole; scaling by 100 there could only overflow.
    if (std::fabs(number) >= 4503599627370496.0) {
        return number;
    }
    return std::round(number * 100) / 100;
}

}  // namespace tessaloom
