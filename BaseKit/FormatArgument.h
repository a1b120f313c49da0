#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace basekit {

// One value handed to the safe formatter: a text, a signed or unsigned integer, a real number or a
// Boolean, kept with its kind so that a specifier of another kind never reads it as something else.
class FormatArgument {
public:
    using Value = std::variant<std::string, std::int64_t, std::uint64_t, double, bool>;

    FormatArgument(std::string text) : value_(std::move(text)) {}
    FormatArgument(std::string_view text) : value_(std::string(text)) {}
    FormatArgument(const char* text) : value_(std::string(text ? text : "")) {}
    FormatArgument(bool boolean) : value_(boolean) {}
    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    FormatArgument(T integer) : value_(static_cast<std::int64_t>(integer)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArgument(T integer) : value_(static_cast<std::uint64_t>(integer)) {}
    template <std::floating_point T>
    FormatArgument(T real) : value_(static_cast<double>(real)) {}

    const Value& value() const { return value_; }

    // The value's default text: a text as it stands, integers in decimal, a real number in its
    // shortest exact form with ".0" when it is whole ("2.0", "0.1", "1e+16"), "true" or "false".
    std::string description() const;

private:
    Value value_;
};

}  // namespace basekit
