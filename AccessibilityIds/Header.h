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

constexpr std::string_view rawValue(Header value) {
    switch (value) {
    case Header::buttonToSignIn: return "buttonToSignIn";
    case Header::buttonToSignUp: return "buttonToSignUp";
    case Header::searchTextField: return "searchTextField";
    case Header::buttonToProfile: return "buttonToProfile";
    }
    return {};
}

constexpr Screens screenName(Header) { return Screens::headerBar; }

template <>
struct Cases<Header> {
    static constexpr std::array<Header, 4> all{
        Header::buttonToSignIn,
        Header::buttonToSignUp,
        Header::searchTextField,
        Header::buttonToProfile,
    };
};

}  // namespace AccessibilityIds
