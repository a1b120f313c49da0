/*
 * Names the sign-up screen's buttons and assigns them to Screens::signUp.
 */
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

template <>
struct Cases<SignUp> {
    // The enumeration has no cases for text fields, so fromRawValue<SignUp>("emailTextField")
    // returns nothing, although the same text finds a case in SignIn.
    static constexpr std::array table{
        Case<SignUp>{SignUp::buttonForSignUp, "buttonForSignUp"},
        Case<SignUp>{SignUp::buttonToSignIn, "buttonToSignIn"},
        Case<SignUp>{SignUp::buttonForDismiss, "buttonForDismiss"},
    };
};

constexpr Screens screenName(SignUp) { return Screens::signUp; }

}  // namespace AccessibilityIds
