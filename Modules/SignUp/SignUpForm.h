#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The sign-up screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SignUpForm {
    static SignUpForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SignUpForm&, const SignUpForm&) = default;
};

}  // namespace tessaloom
