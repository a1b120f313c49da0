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

template <>
struct Cases<UserProfile> {
    static constexpr std::array table{
        Case<UserProfile>{UserProfile::buttonToEditName, "buttonToEditName"},
        Case<UserProfile>{UserProfile::buttonToEditPassword, "buttonToEditPassword"},
        Case<UserProfile>{UserProfile::buttonToEditEmail, "buttonToEditEmail"},
        Case<UserProfile>{UserProfile::buttonForLogout, "buttonForLogout"},
        Case<UserProfile>{UserProfile::buttonForDeleteAccount, "buttonForDeleteAccount"},
    };
};

constexpr Screens screenName(UserProfile) { return Screens::headerBar; }

}  // namespace AccessibilityIds
