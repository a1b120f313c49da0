#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basekit {

// The number presets: grouping "," and decimal point ".", whatever the process or user locale.
//   withSeparator: no fraction digits, halves rounded to even (2.5 -> "2", 3.5 -> "4");
//   roundingDownWithSeparator: up to two fraction digits, rounded toward zero (1234.567 -> "1,234.56").
// Rounding works on the shortest decimal text of a double, as the platform formatter does.
std::string formattedWithSeparator(double value);
std::string formattedWithSeparator(std::int64_t value);
std::string roundingDownWithSeparator(double value);
std::string roundingDownWithSeparator(std::int64_t value);

template <class T>
    requires(std::integral<T> && !std::same_as<T, std::int64_t> && !std::same_as<T, bool>)
std::string formattedWithSeparator(T value) {
    return formattedWithSeparator(static_cast<std::int64_t>(value));
}
template <class T>
    requires(std::integral<T> && !std::same_as<T, std::int64_t> && !std::same_as<T, bool>)
std::string roundingDownWithSeparator(T value) {
    return roundingDownWithSeparator(static_cast<std::int64_t>(value));
}
inline std::string formattedWithSeparator(float value) { return formattedWithSeparator(static_cast<double>(value)); }
inline std::string roundingDownWithSeparator(float value) { return roundingDownWithSeparator(static_cast<double>(value)); }

// The user's forms, for number fields the user reads and types in. The locale is named by the
// caller (an ICU or POSIX name such as "de_DE", "en_US", "fr"), never taken from the process, so
// a field reads the same whatever C locale a library switched to, and German rows can be checked on
// a machine without a German system locale. An empty name is ICU's root locale.
//   decimal: the locale's plain decimal form, up to three fraction digits ("12.5", "12,5", "1,234.5");
//   percent: a fraction shown as percent, up to three fraction digits (0.625 -> "62.5%", "62,5 %").
enum class LocalizedNumberStyle { decimal, percent };

std::string localizedNumberText(double value, LocalizedNumberStyle style, std::string_view locale);

// Reads what the user typed in that form, white space around it ignored. The whole text must be one
// number: "12abc", "", "nan", "inf" and anything not finite give nothing. The percent form gives the
// fraction ("62,5 %" -> 0.625); a number typed without the percent sign counts as percent too
// ("62.5" -> 0.625), as the field shows percent.
std::optional<double> localizedNumber(std::string_view text, LocalizedNumberStyle style, std::string_view locale);

}  // namespace basekit
