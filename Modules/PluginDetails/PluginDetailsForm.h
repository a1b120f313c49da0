#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The plugin page is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct PluginDetailsForm {
    static PluginDetailsForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const PluginDetailsForm&, const PluginDetailsForm&) = default;
};

}  // namespace tessaloom
