#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

namespace detail {

// Gives a widget the identifier as its object name (how widget tests find it) and its accessible
// name. Written against the widget's own string type so this header needs no Qt include.
template <class View>
void applyIdentifier(View& view, std::string_view identifier) {
    using Text = std::decay_t<decltype(view.objectName())>;
    const Text text = Text::fromUtf8(identifier.data(), static_cast<decltype(std::declval<Text>().size())>(identifier.size()));
    view.setObjectName(text);
    if constexpr (requires { view.setAccessibleName(text); }) view.setAccessibleName(text);
}

}  // namespace detail

// Marks the widget that stands for a whole screen with the screen's identifier ("userProfile").
template <class View>
View& setAccessiblityScreen(View& view, Screens screen) {
    detail::applyIdentifier(view, rawValue(screen));
    return view;
}

// Marks a control with its identifier: setAccessiblityId<SignIn>(button, SignIn::buttonForSignIn)
// gives "signIn_buttonForSignIn".
template <AccessibilityId E, class View>
View& setAccessiblityId(View& view, E control) {
    detail::applyIdentifier(view, elementValue(control));
    return view;
}

}  // namespace AccessibilityIds
