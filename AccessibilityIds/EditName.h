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

constexpr std::string_view rawValue(EditName value) {
    switch (value) {
    case EditName::buttonForDismiss: return "buttonForDismiss";
    case EditName::buttonForSaveChanges: return "buttonForSaveChanges";
    case EditName::nameTextField: return "nameTextField";
    }
    return {};
}

constexpr Screens screenName(EditName) { return Screens::editName; }

template <>
struct Cases<EditName> {
    static constexpr std::array<EditName, 3> all{
        EditName::buttonForDismiss,
        EditName::buttonForSaveChanges,
        EditName::nameTextField,
    };
};

}  // namespace AccessibilityIds
