#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The name editor is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct EditNameFlow {
    static EditNameFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const EditNameFlow&, const EditNameFlow&) = default;
};

}  // namespace tessaloom
