#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>

namespace tessaloom {

// What an item of the radio-button group provides: equality (the value is its own identity: the
// checked button is the one whose item equals the bound one), a hash, and, found by argument-dependent
// lookup so that plain enumerations qualify, `title(item)`, the already localised visible name.
template <class T>
concept RadioButtonPickerValuable = std::equality_comparable<T> && requires(const T& item) {
    { std::hash<T>{}(item) } -> std::convertible_to<std::size_t>;
    { title(item) } -> std::convertible_to<std::string>;
};

}  // namespace tessaloom
