#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the password editor; identifiers read "editPassword_<case>".
enum class EditPassword {
    buttonForSaveChanges,
    currentPasswordTextField,
    newPasswordTextField,
    confirmPasswordTextField,
    buttonForDismiss,
};

constexpr std::string_view rawValue(EditPassword value) {
    switch (value) {
    case EditPassword::buttonForSaveChanges: return "buttonForSaveChanges";
    case EditPassword::currentPasswordTextField: return "currentPasswordTextField";
    case EditPassword::newPasswordTextField: return "newPasswordTextField";
    case EditPassword::confirmPasswordTextField: return "confirmPasswordTextField";
    case EditPassword::buttonForDismiss: return "buttonForDismiss";
    }
    return {};
}

constexpr Screens screenName(EditPassword) { return Screens::editPassword; }

template <>
struct Cases<EditPassword> {
    static constexpr std::array<EditPassword, 5> all{
        EditPassword::buttonForSaveChanges,
        EditPassword::currentPasswordTextField,
        EditPassword::newPasswordTextField,
        EditPassword::confirmPasswordTextField,
        EditPassword::buttonForDismiss,
    };
};

}  // namespace AccessibilityIds
