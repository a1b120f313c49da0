/*
 * Names the library's controls and says which screen they belong to. The enum identifies a
 * control, the Cases table supplies its text, and screenName supplies the screen whose name goes
 * in front of it. Unlike TextPreferences, this enum defines no elementValue of its own.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The controls of the library screen and of its cards and banner; identifiers read
// "myLibrary_<case>". The screen's title carries the screen's own identifier, "myLibrary".
enum class UserLibrary {
    libraryContent,
    sortPicker,
    pluginsGrid,
    emptyPlaceholder,
    catalogButton,
    signedOutPlaceholder,
    loginButton,
    signUpButton,
    authSheet,
    banner,
    pluginCard,
    pluginPreview,
    pluginName,
    pluginShortDescription,
    pluginCategoryLabel,
    pluginTypeButton,
    pluginInstallButton,
    pluginOpenFCPButton,
    pluginDeleteButton,
};

template <>
struct Cases<UserLibrary> {
    // The rows repeat the enumerators by hand, so renaming a control means changing both the
    // enumerator and its quoted text; changing only the text compiles but alters the identifier
    // that widget tests look for.
    static constexpr std::array table{
        Case<UserLibrary>{UserLibrary::libraryContent, "libraryContent"},
        Case<UserLibrary>{UserLibrary::sortPicker, "sortPicker"},
        Case<UserLibrary>{UserLibrary::pluginsGrid, "pluginsGrid"},
        Case<UserLibrary>{UserLibrary::emptyPlaceholder, "emptyPlaceholder"},
        Case<UserLibrary>{UserLibrary::catalogButton, "catalogButton"},
        Case<UserLibrary>{UserLibrary::signedOutPlaceholder, "signedOutPlaceholder"},
        Case<UserLibrary>{UserLibrary::loginButton, "loginButton"},
        Case<UserLibrary>{UserLibrary::signUpButton, "signUpButton"},
        Case<UserLibrary>{UserLibrary::authSheet, "authSheet"},
        Case<UserLibrary>{UserLibrary::banner, "banner"},
        Case<UserLibrary>{UserLibrary::pluginCard, "pluginCard"},
        Case<UserLibrary>{UserLibrary::pluginPreview, "pluginPreview"},
        Case<UserLibrary>{UserLibrary::pluginName, "pluginName"},
        Case<UserLibrary>{UserLibrary::pluginShortDescription, "pluginShortDescription"},
        Case<UserLibrary>{UserLibrary::pluginCategoryLabel, "pluginCategoryLabel"},
        Case<UserLibrary>{UserLibrary::pluginTypeButton, "pluginTypeButton"},
        Case<UserLibrary>{UserLibrary::pluginInstallButton, "pluginInstallButton"},
        Case<UserLibrary>{UserLibrary::pluginOpenFCPButton, "pluginOpenFCPButton"},
        Case<UserLibrary>{UserLibrary::pluginDeleteButton, "pluginDeleteButton"},
    };
};

// The parameter is unnamed because only its type matters: it selects this overload among the
// screenName functions, and each UserLibrary value gives the same screen. UserProfile has a
// matching overload that returns headerBar.
constexpr Screens screenName(UserLibrary) { return Screens::myLibrary; }

}  // namespace AccessibilityIds
