#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// What a choice of the drop-down picker provides: equality (the picker finds the chosen row by it),
// a stable hashable `id` that keys the rows, the already localised `title()` it shows and an
// optional icon drawn before the title.
template <class T>
concept Pickerable = std::equality_comparable<T> && requires(const T& item) {
    { item.id() };
    { std::hash<std::remove_cvref_t<decltype(item.id())>>{}(item.id()) } -> std::convertible_to<std::size_t>;
    { item.title() } -> std::convertible_to<std::string>;
    { item.image() } -> std::same_as<std::optional<ImageResource>>;
};

}  // namespace tessaloom
