#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The e-mail editor is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct EditEmailForm {
    static EditEmailForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const EditEmailForm&, const EditEmailForm&) = default;
};

}  // namespace tessaloom
