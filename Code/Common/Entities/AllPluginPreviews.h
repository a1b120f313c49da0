#pragma once

#include <unordered_map>

#include "Code/Common/Models/PluginPreview.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom {

// Every plugin preview any screen has loaded, by identifier; a newer copy replaces the stored one.
// Loaded preview sections bring their previews too.
struct AllPluginPreviews {
    unaflow::CopyOnWrite<std::unordered_map<PluginPreview::Id, PluginPreview>> byId;

    static AllPluginPreviews initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AllPluginPreviews&, const AllPluginPreviews&) = default;
};

}  // namespace tessaloom
