#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The search screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct SearchCategoriesFlow {
    static SearchCategoriesFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const SearchCategoriesFlow&, const SearchCategoriesFlow&) = default;
};

}  // namespace tessaloom
