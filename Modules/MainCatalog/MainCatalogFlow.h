#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The main catalog is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct MainCatalogFlow {
    static MainCatalogFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const MainCatalogFlow&, const MainCatalogFlow&) = default;
};

}  // namespace tessaloom
