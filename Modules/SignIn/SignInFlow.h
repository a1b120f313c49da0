#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The sign-in screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SignInFlow {
    static SignInFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SignInFlow&, const SignInFlow&) = default;
};

}  // namespace tessaloom
