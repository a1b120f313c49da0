#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The preview page is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct PreviewDetailsForm {
    static PreviewDetailsForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const PreviewDetailsForm&, const PreviewDetailsForm&) = default;
};

}  // namespace tessaloom
