#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "UnaflowCore/store/TypeName.h"

namespace unaflow {

namespace detail {

std::string quoted(std::string_view text);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A range whose elements are of its own type: describing it element by element would never end.
template <class T>
concept SelfNestingRange =
    std::ranges::input_range<const T> && std::same_as<std::remove_cvref_t<std::ranges::range_value_t<const T>>, T>;

}  // namespace detail

// The text that stands for a value in action descriptions and logs, in this order of preference:
//   1. the value's own `std::string description() const`;
//   2. a `std::string describe(const T&)` found by argument-dependent lookup;
//   3. texts (and file paths) in double quotes with `"` and `\` escaped; numbers as std::to_chars writes them;
//      `true`/`false`; an absent optional as `nil`; ranges as `[a, b]`; enumerations as
//      `TypeName(rawValue)`;
//   4. otherwise the type's own name and nothing of its contents.
// The fallback never prints fields, so a type holding a password or a token prints nothing secret
// unless its own description chooses to (see RecordDescription, which redacts them).
template <class T>
std::string textForm(const T& value) {
    if constexpr (requires { { value.description() } -> std::convertible_to<std::string>; }) {
        return value.description();
    } else if constexpr (requires { { describe(value) } -> std::convertible_to<std::string>; }) {
        return describe(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return detail::quoted(std::string_view(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        // A file path: also a range whose elements are paths again, so the range form below
        // would never end.
        return detail::quoted(static_cast<std::string>(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value.has_value() ? textForm(*value) : std::string("nil");
    } else if constexpr (std::is_enum_v<T>) {
        return typeName<T>() + "(" + textForm(static_cast<std::underlying_type_t<T>>(value)) + ")";
    } else if constexpr (std::ranges::input_range<const T> && !detail::SelfNestingRange<T>) {
        std::string text = "[";
        bool first = true;
        for (const auto& element : value) {
            if (!first) text += ", ";
            first = false;
            text += textForm(element);
        }
        return text + "]";
    } else {
        return typeName<T>();
    }
}

}  // namespace unaflow
