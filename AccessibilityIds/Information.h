/*
 * Names the parts of the information screen and of the licences view, which share the prefix of
 * Screens::information.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The information screen and the licences it pushes: "information_<case>".
enum class Information {
    title,
    linkRow,
    linkPlaceholder,
    // The row, the licences view and its text have separate names, so finding
    // "information_licensesRow" does not show that the view itself is open.
    licensesRow,
    licenses,
    licensesText,
};

template <>
struct Cases<Information> {
    static constexpr std::array table{
        Case<Information>{Information::title, "title"},
        Case<Information>{Information::linkRow, "linkRow"},
        Case<Information>{Information::linkPlaceholder, "linkPlaceholder"},
        Case<Information>{Information::licensesRow, "licensesRow"},
        Case<Information>{Information::licenses, "licenses"},
        Case<Information>{Information::licensesText, "licensesText"},
    };
};

constexpr Screens screenName(Information) { return Screens::information; }

}  // namespace AccessibilityIds
