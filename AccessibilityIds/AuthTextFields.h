#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The text fields of the sign-up and password-reset screens, which their control enumerations do not
// name. Our own identifiers, in the sign-in screen's form: "signUp_emailTextField",
// "forgotPassword_emailTextField".
enum class SignUpTextField {
    emailTextField,
    passwordTextField,
    confirmPasswordTextField,
};

template <>
struct Cases<SignUpTextField> {
    static constexpr std::array table{
        Case<SignUpTextField>{SignUpTextField::emailTextField, "emailTextField"},
        Case<SignUpTextField>{SignUpTextField::passwordTextField, "passwordTextField"},
        Case<SignUpTextField>{SignUpTextField::confirmPasswordTextField, "confirmPasswordTextField"},
    };
};

constexpr Screens screenName(SignUpTextField) { return Screens::signUp; }

enum class ForgotPasswordTextField {
    emailTextField,
};

template <>
struct Cases<ForgotPasswordTextField> {
    static constexpr std::array table{
        Case<ForgotPasswordTextField>{ForgotPasswordTextField::emailTextField, "emailTextField"},
    };
};

constexpr Screens screenName(ForgotPasswordTextField) { return Screens::forgotPassword; }

}  // namespace AccessibilityIds
