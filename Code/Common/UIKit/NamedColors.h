#pragma once

#include <optional>
#include <string_view>

#include "Modules/Captions/Core/Color.h"

namespace tessaloom {

// The application's palette by name, in the dark appearance the application always runs in. The
// table is open: a screen that needs another named colour ("success") adds a row to it, and looks
// it up by the same name; the accessors are the names every screen shares.
class NamedColors {
public:
    // The colour of that name; none for a name the palette lacks.
    static std::optional<captions::Color> named(std::string_view name);

    static captions::Color grey();
    static captions::Color grey5();
    static captions::Color grey20();
    static captions::Color grey50();
    static captions::Color grey70();
    static captions::Color grey90();
    static captions::Color white();
    static captions::Color quaternary();
    static captions::Color tetriary();
    static captions::Color warning();
    static captions::Color tlBackground();
    static captions::Color tlPrimary();
    static captions::Color tlSecondary();
    static captions::Color tlYellow();
};

}  // namespace tessaloom
