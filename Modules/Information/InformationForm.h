#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The information screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct InformationForm {
    static InformationForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const InformationForm&, const InformationForm&) = default;
};

}  // namespace tessaloom
