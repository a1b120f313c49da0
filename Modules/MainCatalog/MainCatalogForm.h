#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The main catalog is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct MainCatalogForm {
    static MainCatalogForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const MainCatalogForm&, const MainCatalogForm&) = default;
};

}  // namespace tessaloom
