/*
 * Names the password editor's controls, with a separate name for each of its three password
 * fields, and assigns them to Screens::editPassword.
 */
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

template <>
struct Cases<EditPassword> {
    // Moving an enumerator means moving its row too. With newPasswordTextField at 2, a swap with
    // row 3 in this table alone stops rawValue() from compiling.
    static constexpr std::array table{
        Case<EditPassword>{EditPassword::buttonForSaveChanges, "buttonForSaveChanges"},
        Case<EditPassword>{EditPassword::currentPasswordTextField, "currentPasswordTextField"},
        Case<EditPassword>{EditPassword::newPasswordTextField, "newPasswordTextField"},
        Case<EditPassword>{EditPassword::confirmPasswordTextField, "confirmPasswordTextField"},
        Case<EditPassword>{EditPassword::buttonForDismiss, "buttonForDismiss"},
    };
};

constexpr Screens screenName(EditPassword) { return Screens::editPassword; }

}  // namespace AccessibilityIds
