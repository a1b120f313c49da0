#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The section page is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SectionDetailsForm {
    static SectionDetailsForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SectionDetailsForm&, const SectionDetailsForm&) = default;
};

}  // namespace tessaloom
