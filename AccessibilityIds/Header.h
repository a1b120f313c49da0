/*
 * Names the header bar's controls and assigns them to a screen whose name differs from the
 * enumeration's.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the header bar; identifiers read "headerBar_<case>".
enum class Header {
    buttonToSignIn,
    buttonToSignUp,
    searchTextField,
    buttonToProfile,
};

template <>
struct Cases<Header> {
    static constexpr std::array table{
        Case<Header>{Header::buttonToSignIn, "buttonToSignIn"},
        Case<Header>{Header::buttonToSignUp, "buttonToSignUp"},
        Case<Header>{Header::searchTextField, "searchTextField"},
        Case<Header>{Header::buttonToProfile, "buttonToProfile"},
    };
};

// The prefix comes from this return value, not from the type's name: searchTextField reads
// "headerBar_searchTextField", not "header_searchTextField".
constexpr Screens screenName(Header) { return Screens::headerBar; }

}  // namespace AccessibilityIds
