/*
 * Names the name editor's controls for UI automation and assigns them to Screens::editName.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the name editor; identifiers read "editName_<case>".
enum class EditName {
    buttonForDismiss,
    buttonForSaveChanges,
    nameTextField,
};

template <>
struct Cases<EditName> {
    // Dismiss comes before save here, the reverse of EditEmail and EditPassword, so rows copied
    // from those tables would fail the order check.
    static constexpr std::array table{
        Case<EditName>{EditName::buttonForDismiss, "buttonForDismiss"},
        Case<EditName>{EditName::buttonForSaveChanges, "buttonForSaveChanges"},
        Case<EditName>{EditName::nameTextField, "nameTextField"},
    };
};

constexpr Screens screenName(EditName) { return Screens::editName; }

}  // namespace AccessibilityIds
