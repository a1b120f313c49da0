#pragma once

#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The generate-captions screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct GenerateCaptionsFlow {
    static GenerateCaptionsFlow initial() { return {}; }
    static Flows::Id id() { return Flows::Id{"GenerateCaptionsFlow"}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const GenerateCaptionsFlow&, const GenerateCaptionsFlow&) = default;
};

}  // namespace tessaloom
