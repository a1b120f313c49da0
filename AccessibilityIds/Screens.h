#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"

namespace AccessibilityIds {

// The screens UI automation finds by name. A screen's identifier is its raw value ("userProfile").
// The plugin-type page marks its title with `titles`, `effects` or `transactions` for the title,
// effect and transition plugin types.
enum class Screens {
    signIn,
    signUp,
    forgotPassword,
    editName,
    editPassword,
    editEmail,
    sideBar,
    headerBar,
    userProfile,
    mainCatalog,
    titles,
    effects,
    transactions,
    myLibrary,
    information,
    help,
    search,
    generateCaptions,
    pluginDetails,
};

template <>
struct Cases<Screens> {
    static constexpr std::array table{
        Case<Screens>{Screens::signIn, "signIn"},
        Case<Screens>{Screens::signUp, "signUp"},
        Case<Screens>{Screens::forgotPassword, "forgotPassword"},
        Case<Screens>{Screens::editName, "editName"},
        Case<Screens>{Screens::editPassword, "editPassword"},
        Case<Screens>{Screens::editEmail, "editEmail"},
        Case<Screens>{Screens::sideBar, "sideBar"},
        Case<Screens>{Screens::headerBar, "headerBar"},
        Case<Screens>{Screens::userProfile, "userProfile"},
        Case<Screens>{Screens::mainCatalog, "mainCatalog"},
        Case<Screens>{Screens::titles, "titles"},
        Case<Screens>{Screens::effects, "effects"},
        Case<Screens>{Screens::transactions, "transactions"},
        Case<Screens>{Screens::myLibrary, "myLibrary"},
        Case<Screens>{Screens::information, "information"},
        Case<Screens>{Screens::help, "help"},
        Case<Screens>{Screens::search, "search"},
        Case<Screens>{Screens::generateCaptions, "generateCaptions"},
        Case<Screens>{Screens::pluginDetails, "pluginDetails"},
    };
};

}  // namespace AccessibilityIds
