/*
 * Names the sign-in screen's controls and links them to Screens::signIn, so that names shared with
 * other forms stay distinct.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the sign-in screen; identifiers read "signIn_<case>".
enum class SignIn {
    // buttonForSignIn belongs to this screen, while buttonToSignIn in Header, SignUp and
    // ForgotPassword is a different raw value; the two are not interchangeable in a lookup.
    buttonForSignIn,
    buttonToForgotPassword,
    buttonToSignUp,
    buttonForDismiss,
    emailTextField,
    passwordTextField,
};

template <>
struct Cases<SignIn> {
    static constexpr std::array table{
        Case<SignIn>{SignIn::buttonForSignIn, "buttonForSignIn"},
        Case<SignIn>{SignIn::buttonToForgotPassword, "buttonToForgotPassword"},
        Case<SignIn>{SignIn::buttonToSignUp, "buttonToSignUp"},
        Case<SignIn>{SignIn::buttonForDismiss, "buttonForDismiss"},
        Case<SignIn>{SignIn::emailTextField, "emailTextField"},
        Case<SignIn>{SignIn::passwordTextField, "passwordTextField"},
    };
};

constexpr Screens screenName(SignIn) { return Screens::signIn; }

}  // namespace AccessibilityIds
