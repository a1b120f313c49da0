#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The select-file screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SelectFileForm {
    static SelectFileForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SelectFileForm&, const SelectFileForm&) = default;
};

}  // namespace tessaloom
