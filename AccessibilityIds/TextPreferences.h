/*
 * Ties each control of the panel to a fixed text and builds the full identifier from it. The enum
 * names the control, the Cases specialization pairs each enumerator with its text, and
 * elementValue puts the panel's prefix in front of that text. setAccessiblityId in
 * ViewIdentifiers.h calls elementValue and applies the result to a widget, so a control's name is
 * spelled in one place.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "AccessibilityIds/Cases.h"

namespace AccessibilityIds {

// The controls of the text preferences panel; identifiers read "textPreferences_<case>". A row's own
// parts (its slider, field and reset) keep the names of AccessibilityIds::TextEffects: find the row
// first, then the part inside it.
enum class TextPreferences {
    panel,
    sectionTitle,
    resetAllButton,
    sizeRow,
    fontRow,
    familyMenu,
    styleMenu,
    fontResetButton,
    alignmentRow,
    alignmentLeft,
    alignmentCenter,
    alignmentRight,
    alignmentJustifyRight,
    alignmentJustifyLeft,
    alignmentJustifyFull,
    lineSpacingRow,
    trackingRow,
    baselineRow,
    positionRow,
    positionX,
    positionY,
    positionZ,
    positionResetButton,
    rowHint,
};

template <>
struct Cases<TextPreferences> {
    // Nothing in the language ties this table to the enum: a new enumerator compiles without a row
    // here, so add both together. The array's length is deduced from the rows, so there is no
    // count to update.
    static constexpr std::array table{
        Case<TextPreferences>{TextPreferences::panel, "panel"},
        Case<TextPreferences>{TextPreferences::sectionTitle, "sectionTitle"},
        Case<TextPreferences>{TextPreferences::resetAllButton, "resetAllButton"},
        Case<TextPreferences>{TextPreferences::sizeRow, "sizeRow"},
        Case<TextPreferences>{TextPreferences::fontRow, "fontRow"},
        Case<TextPreferences>{TextPreferences::familyMenu, "familyMenu"},
        Case<TextPreferences>{TextPreferences::styleMenu, "styleMenu"},
        Case<TextPreferences>{TextPreferences::fontResetButton, "fontResetButton"},
        Case<TextPreferences>{TextPreferences::alignmentRow, "alignmentRow"},
        Case<TextPreferences>{TextPreferences::alignmentLeft, "alignmentLeft"},
        Case<TextPreferences>{TextPreferences::alignmentCenter, "alignmentCenter"},
        Case<TextPreferences>{TextPreferences::alignmentRight, "alignmentRight"},
        Case<TextPreferences>{TextPreferences::alignmentJustifyRight, "alignmentJustifyRight"},
        Case<TextPreferences>{TextPreferences::alignmentJustifyLeft, "alignmentJustifyLeft"},
        Case<TextPreferences>{TextPreferences::alignmentJustifyFull, "alignmentJustifyFull"},
        Case<TextPreferences>{TextPreferences::lineSpacingRow, "lineSpacingRow"},
        Case<TextPreferences>{TextPreferences::trackingRow, "trackingRow"},
        Case<TextPreferences>{TextPreferences::baselineRow, "baselineRow"},
        Case<TextPreferences>{TextPreferences::positionRow, "positionRow"},
        Case<TextPreferences>{TextPreferences::positionX, "positionX"},
        Case<TextPreferences>{TextPreferences::positionY, "positionY"},
        Case<TextPreferences>{TextPreferences::positionZ, "positionZ"},
        Case<TextPreferences>{TextPreferences::positionResetButton, "positionResetButton"},
        Case<TextPreferences>{TextPreferences::rowHint, "rowHint"},
    };
};

// Joins prefix and case text at run time, so sizeRow gives "textPreferences_sizeRow". It must stay
// inline, because a plain function defined in a header would be defined again in each source file
// that includes it.
inline std::string elementValue(TextPreferences value) { return "textPreferences_" + std::string(rawValue(value)); }

}  // namespace AccessibilityIds
