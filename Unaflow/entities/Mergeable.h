#pragma once

#include <concepts>

namespace unaflow {

// An entity that keeps state of its own across reloads: `stored.merging(newer)` is the stored (older)
// value with the newer copy taken in. What merging means is the entity's own rule.
template <class T>
concept Mergeable = requires(const T& stored, const T& newer) {
    { stored.merging(newer) } -> std::convertible_to<T>;
};

}  // namespace unaflow
