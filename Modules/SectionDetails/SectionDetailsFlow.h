#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The section page is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SectionDetailsFlow {
    static SectionDetailsFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SectionDetailsFlow&, const SectionDetailsFlow&) = default;
};

}  // namespace tessaloom
