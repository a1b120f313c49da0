#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The profile screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct UserProfileFlow {
    static UserProfileFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const UserProfileFlow&, const UserProfileFlow&) = default;
};

}  // namespace tessaloom
