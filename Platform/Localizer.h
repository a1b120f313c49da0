#pragma once

#include <string>
#include <string_view>

namespace platform {

// Texts shown to the user come from one English table compiled into the library. A key missing
// from the table is shown as itself, so a forgotten entry is visible but never breaks a screen.
class Localizer {
public:
    static std::string localized(std::string_view key);  // English table; the key itself when absent

    // True when the table has an entry for `key` (tests and tooling check their keys with it).
    static bool contains(std::string_view key);
};

}  // namespace platform
