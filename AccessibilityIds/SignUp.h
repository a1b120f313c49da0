#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the sign-up screen; identifiers read "signUp_<case>".
enum class SignUp {
    buttonForSignUp,
    buttonToSignIn,
    buttonForDismiss,
};

constexpr std::string_view rawValue(SignUp value) {
    switch (value) {
    case SignUp::buttonForSignUp: return "buttonForSignUp";
    case SignUp::buttonToSignIn: return "buttonToSignIn";
    case SignUp::buttonForDismiss: return "buttonForDismiss";
    }
    return {};
}

constexpr Screens screenName(SignUp) { return Screens::signUp; }

template <>
struct Cases<SignUp> {
    static constexpr std::array<SignUp, 3> all{
        SignUp::buttonForSignUp,
        SignUp::buttonToSignIn,
        SignUp::buttonForDismiss,
    };
};

}  // namespace AccessibilityIds
