#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// What a choice of the drop-down picker provides: equality (the picker finds the chosen row by it),
// a hash (the value is its own stable identity and keys the rows), and, found by argument-dependent
// lookup so that plain enumerations qualify, `title(item)` (already localised, shown unchanged) and
// `image(item)` (an icon drawn before the title, or none).
template <class T>
concept Pickerable = std::equality_comparable<T> && requires(const T& item) {
    { std::hash<T>{}(item) } -> std::convertible_to<std::size_t>;
    { title(item) } -> std::convertible_to<std::string>;
    { image(item) } -> std::same_as<std::optional<ImageResource>>;
};

}  // namespace tessaloom
