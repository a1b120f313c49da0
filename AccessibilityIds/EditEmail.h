#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the e-mail editor; identifiers read "editEmail_<case>".
enum class EditEmail {
    buttonForSaveChanges,
    emailTextField,
    passwordTextField,
    buttonForDismiss,
};

constexpr std::string_view rawValue(EditEmail value) {
    switch (value) {
    case EditEmail::buttonForSaveChanges: return "buttonForSaveChanges";
    case EditEmail::emailTextField: return "emailTextField";
    case EditEmail::passwordTextField: return "passwordTextField";
    case EditEmail::buttonForDismiss: return "buttonForDismiss";
    }
    return {};
}

constexpr Screens screenName(EditEmail) { return Screens::editEmail; }

template <>
struct Cases<EditEmail> {
    static constexpr std::array<EditEmail, 4> all{
        EditEmail::buttonForSaveChanges,
        EditEmail::emailTextField,
        EditEmail::passwordTextField,
        EditEmail::buttonForDismiss,
    };
};

}  // namespace AccessibilityIds
