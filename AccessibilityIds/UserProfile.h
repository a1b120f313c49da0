#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the profile menu. They belong to the header bar's screen, so their identifiers
// read "headerBar_<case>"; the profile screen itself is marked Screens::userProfile.
enum class UserProfile {
    buttonToEditName,
    buttonToEditPassword,
    buttonToEditEmail,
    buttonForLogout,
    buttonForDeleteAccount,
};

constexpr std::string_view rawValue(UserProfile value) {
    switch (value) {
    case UserProfile::buttonToEditName: return "buttonToEditName";
    case UserProfile::buttonToEditPassword: return "buttonToEditPassword";
    case UserProfile::buttonToEditEmail: return "buttonToEditEmail";
    case UserProfile::buttonForLogout: return "buttonForLogout";
    case UserProfile::buttonForDeleteAccount: return "buttonForDeleteAccount";
    }
    return {};
}

constexpr Screens screenName(UserProfile) { return Screens::headerBar; }

template <>
struct Cases<UserProfile> {
    static constexpr std::array<UserProfile, 5> all{
        UserProfile::buttonToEditName,
        UserProfile::buttonToEditPassword,
        UserProfile::buttonToEditEmail,
        UserProfile::buttonForLogout,
        UserProfile::buttonForDeleteAccount,
    };
};

}  // namespace AccessibilityIds
