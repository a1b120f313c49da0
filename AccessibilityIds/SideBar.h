/*
 * Names the side bar's buttons and assigns them to Screens::sideBar, the bar that holds them, not
 * to the screens they lead to.
 */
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
    // Follows the spelling of Screens::transactions, the page for transition plugins.
    buttonForTransactions,
    buttonForMyLibrary,
    buttonForInformation,
    buttonForHelp,
};

template <>
struct Cases<SideBar> {
    static constexpr std::array table{
        Case<SideBar>{SideBar::buttonForMainCatalog, "buttonForMainCatalog"},
        Case<SideBar>{SideBar::buttonForTitles, "buttonForTitles"},
        Case<SideBar>{SideBar::buttonForEffects, "buttonForEffects"},
        Case<SideBar>{SideBar::buttonForTransactions, "buttonForTransactions"},
        Case<SideBar>{SideBar::buttonForMyLibrary, "buttonForMyLibrary"},
        Case<SideBar>{SideBar::buttonForInformation, "buttonForInformation"},
        Case<SideBar>{SideBar::buttonForHelp, "buttonForHelp"},
    };
};

// Even buttonForHelp returns sideBar, giving "sideBar_buttonForHelp"; the screen Screens::help is
// a separate identifier, "help".
constexpr Screens screenName(SideBar) { return Screens::sideBar; }

}  // namespace AccessibilityIds
