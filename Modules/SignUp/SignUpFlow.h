#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The sign-up screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SignUpFlow {
    static SignUpFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SignUpFlow&, const SignUpFlow&) = default;
};

}  // namespace tessaloom
