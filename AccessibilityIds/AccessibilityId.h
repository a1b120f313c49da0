#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// A control enumeration: each case has a raw value (its own name) and belongs to a screen.
template <class E>
concept AccessibilityId = requires(E value) {
    { rawValue(value) } -> std::convertible_to<std::string_view>;
    { screenName(value) } -> std::same_as<Screens>;
};

// The control's identifier: the screen's raw value, "_", the control's raw value
// ("signIn_buttonForSignIn").
template <AccessibilityId E>
std::string elementValue(E value) {
    std::string identifier(rawValue(screenName(value)));
    identifier += '_';
    identifier += rawValue(value);
    return identifier;
}

}  // namespace AccessibilityIds
