#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The information screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct InformationFlow {
    static InformationFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const InformationFlow&, const InformationFlow&) = default;
};

}  // namespace tessaloom
