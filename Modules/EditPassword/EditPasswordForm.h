#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The password editor is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct EditPasswordForm {
    static EditPasswordForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const EditPasswordForm&, const EditPasswordForm&) = default;
};

}  // namespace tessaloom
