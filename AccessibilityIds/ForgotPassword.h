/*
 * Names the controls of the password-reset screen and assigns them to Screens::forgotPassword, the
 * source of their prefix.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the password-reset screen; identifiers read "forgotPassword_<case>".
enum class ForgotPassword {
    buttonForResetPassword,
    buttonForDismiss,
    // The same raw value appears in Header and SignUp; the screen prefix keeps them apart, as in
    // "forgotPassword_buttonToSignIn" and "signUp_buttonToSignIn".
    buttonToSignIn,
};

template <>
struct Cases<ForgotPassword> {
    static constexpr std::array table{
        Case<ForgotPassword>{ForgotPassword::buttonForResetPassword, "buttonForResetPassword"},
        Case<ForgotPassword>{ForgotPassword::buttonForDismiss, "buttonForDismiss"},
        Case<ForgotPassword>{ForgotPassword::buttonToSignIn, "buttonToSignIn"},
    };
};

constexpr Screens screenName(ForgotPassword) { return Screens::forgotPassword; }

}  // namespace AccessibilityIds
