#pragma once

#include <optional>
#include <string_view>

namespace AccessibilityIds {

// Cases<E>::all lists an enumeration's cases in declaration order (specialised next to each one).
template <class E>
struct Cases;

// Every case of E, in declaration order.
template <class E>
constexpr const auto& allCases() {
    return Cases<E>::all;
}

// The case whose raw value is exactly `text` (case-sensitive); nothing when none is.
template <class E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const E value : Cases<E>::all) {
        if (rawValue(value) == text) return value;
    }
    return std::nullopt;
}

}  // namespace AccessibilityIds
