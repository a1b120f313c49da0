#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The account screens' container is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct AuthFlow {
    static AuthFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const AuthFlow&, const AuthFlow&) = default;
};

}  // namespace tessaloom
