#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the side bar; identifiers read "sideBar_<case>".
enum class SideBar {
    buttonForMainCatalog,
    buttonForTitles,
    buttonForEffects,
    buttonForTransactions,
    buttonForMyLibrary,
    buttonForInformation,
    buttonForHelp,
};

constexpr std::string_view rawValue(SideBar value) {
    switch (value) {
    case SideBar::buttonForMainCatalog: return "buttonForMainCatalog";
    case SideBar::buttonForTitles: return "buttonForTitles";
    case SideBar::buttonForEffects: return "buttonForEffects";
    case SideBar::buttonForTransactions: return "buttonForTransactions";
    case SideBar::buttonForMyLibrary: return "buttonForMyLibrary";
    case SideBar::buttonForInformation: return "buttonForInformation";
    case SideBar::buttonForHelp: return "buttonForHelp";
    }
    return {};
}

constexpr Screens screenName(SideBar) { return Screens::sideBar; }

template <>
struct Cases<SideBar> {
    static constexpr std::array<SideBar, 7> all{
        SideBar::buttonForMainCatalog,
        SideBar::buttonForTitles,
        SideBar::buttonForEffects,
        SideBar::buttonForTransactions,
        SideBar::buttonForMyLibrary,
        SideBar::buttonForInformation,
        SideBar::buttonForHelp,
    };
};

}  // namespace AccessibilityIds
