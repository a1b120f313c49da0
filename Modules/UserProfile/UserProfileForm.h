#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The profile screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct UserProfileForm {
    static UserProfileForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const UserProfileForm&, const UserProfileForm&) = default;
};

}  // namespace tessaloom
