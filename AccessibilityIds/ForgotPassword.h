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
    buttonToSignIn,
};

constexpr std::string_view rawValue(ForgotPassword value) {
    switch (value) {
    case ForgotPassword::buttonForResetPassword: return "buttonForResetPassword";
    case ForgotPassword::buttonForDismiss: return "buttonForDismiss";
    case ForgotPassword::buttonToSignIn: return "buttonToSignIn";
    }
    return {};
}

constexpr Screens screenName(ForgotPassword) { return Screens::forgotPassword; }

template <>
struct Cases<ForgotPassword> {
    static constexpr std::array<ForgotPassword, 3> all{
        ForgotPassword::buttonForResetPassword,
        ForgotPassword::buttonForDismiss,
        ForgotPassword::buttonToSignIn,
    };
};

}  // namespace AccessibilityIds
