#pragma once

#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The plugin page is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct PluginDetailsFlow {
    static PluginDetailsFlow initial() { return {}; }
    static Flows::Id id() { return Flows::Id{"PluginDetailsFlow"}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const PluginDetailsFlow&, const PluginDetailsFlow&) = default;
};

}  // namespace tessaloom
