#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The user library is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct UserLibraryForm {
    static UserLibraryForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const UserLibraryForm&, const UserLibraryForm&) = default;
};

}  // namespace tessaloom
