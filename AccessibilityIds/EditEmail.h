/*
 * Pairs the e-mail editor's controls with their names and ties them to Screens::editEmail, whose
 * own raw value is the identifiers' prefix.
 */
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

template <>
struct Cases<EditEmail> {
    // Rows go by enumerator value: passwordTextField is 2, so it must be the third row for
    // rawValue() to index it directly.
    static constexpr std::array table{
        Case<EditEmail>{EditEmail::buttonForSaveChanges, "buttonForSaveChanges"},
        Case<EditEmail>{EditEmail::emailTextField, "emailTextField"},
        Case<EditEmail>{EditEmail::passwordTextField, "passwordTextField"},
        Case<EditEmail>{EditEmail::buttonForDismiss, "buttonForDismiss"},
    };
};

constexpr Screens screenName(EditEmail) { return Screens::editEmail; }

}  // namespace AccessibilityIds
