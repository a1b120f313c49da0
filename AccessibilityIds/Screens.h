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
};

constexpr std::string_view rawValue(Screens value) {
    switch (value) {
    case Screens::signIn: return "signIn";
    case Screens::signUp: return "signUp";
    case Screens::forgotPassword: return "forgotPassword";
    case Screens::editName: return "editName";
    case Screens::editPassword: return "editPassword";
    case Screens::editEmail: return "editEmail";
    case Screens::sideBar: return "sideBar";
    case Screens::headerBar: return "headerBar";
    case Screens::userProfile: return "userProfile";
    case Screens::mainCatalog: return "mainCatalog";
    case Screens::titles: return "titles";
    case Screens::effects: return "effects";
    case Screens::transactions: return "transactions";
    case Screens::myLibrary: return "myLibrary";
    case Screens::information: return "information";
    case Screens::help: return "help";
    case Screens::search: return "search";
    }
    return {};
}

template <>
struct Cases<Screens> {
    static constexpr std::array<Screens, 17> all{
        Screens::signIn,
        Screens::signUp,
        Screens::forgotPassword,
        Screens::editName,
        Screens::editPassword,
        Screens::editEmail,
        Screens::sideBar,
        Screens::headerBar,
        Screens::userProfile,
        Screens::mainCatalog,
        Screens::titles,
        Screens::effects,
        Screens::transactions,
        Screens::myLibrary,
        Screens::information,
        Screens::help,
        Screens::search,
    };
};

}  // namespace AccessibilityIds
