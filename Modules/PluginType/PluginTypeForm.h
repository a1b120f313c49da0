#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The plugin-type screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct PluginTypeForm {
    static PluginTypeForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const PluginTypeForm&, const PluginTypeForm&) = default;
};

}  // namespace tessaloom
