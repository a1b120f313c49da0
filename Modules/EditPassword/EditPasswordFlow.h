#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The password editor is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct EditPasswordFlow {
    static EditPasswordFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const EditPasswordFlow&, const EditPasswordFlow&) = default;
};

}  // namespace tessaloom
