#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The account screens' container is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct AuthForm {
    static AuthForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const AuthForm&, const AuthForm&) = default;
};

}  // namespace tessaloom
