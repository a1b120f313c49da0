#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The header bar is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct HeaderBarFlow {
    static HeaderBarFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const HeaderBarFlow&, const HeaderBarFlow&) = default;
};

}  // namespace tessaloom
