#pragma once

#include <concepts>
#include <cstdint>
#include <string>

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

}  // namespace basekit
