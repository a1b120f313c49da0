#pragma once

#include <string>

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The sign-in screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SignInForm {
    // What the sign-in fields hold; the UI-testing login writes both. The password is never printed:
    // a field update of a field named "password" describes its value as <redacted>.
    std::string email;
    std::string password;

    static SignInForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SignInForm&, const SignInForm&) = default;
};

}  // namespace tessaloom
