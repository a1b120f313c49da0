#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the sign-in screen; identifiers read "signIn_<case>".
enum class SignIn {
    buttonForSignIn,
    buttonToForgotPassword,
    buttonToSignUp,
    buttonForDismiss,
    emailTextField,
    passwordTextField,
};

constexpr std::string_view rawValue(SignIn value) {
    switch (value) {
    case SignIn::buttonForSignIn: return "buttonForSignIn";
    case SignIn::buttonToForgotPassword: return "buttonToForgotPassword";
    case SignIn::buttonToSignUp: return "buttonToSignUp";
    case SignIn::buttonForDismiss: return "buttonForDismiss";
    case SignIn::emailTextField: return "emailTextField";
    case SignIn::passwordTextField: return "passwordTextField";
    }
    return {};
}

constexpr Screens screenName(SignIn) { return Screens::signIn; }

template <>
struct Cases<SignIn> {
    static constexpr std::array<SignIn, 6> all{
        SignIn::buttonForSignIn,
        SignIn::buttonToForgotPassword,
        SignIn::buttonToSignUp,
        SignIn::buttonForDismiss,
        SignIn::emailTextField,
        SignIn::passwordTextField,
    };
};

}  // namespace AccessibilityIds
