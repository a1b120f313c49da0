#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The category page is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct CategoryDetailsFlow {
    static CategoryDetailsFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const CategoryDetailsFlow&, const CategoryDetailsFlow&) = default;
};

}  // namespace tessaloom
