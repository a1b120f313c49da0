#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The generate-captions screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct GenerateCaptionsForm {
    static GenerateCaptionsForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const GenerateCaptionsForm&, const GenerateCaptionsForm&) = default;
};

}  // namespace tessaloom
