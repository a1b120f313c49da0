#pragma once

#include <unordered_map>

#include <tsl/ordered_set.h>

#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginPreviewSection.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom {

// Every preview section any screen has loaded, by identifier (a newer copy replaces the stored
// one), with the sections of each plugin in the order their pages arrived.
struct AllPluginPreviewSections {
    using Ids = tsl::ordered_set<PluginPreviewSection::Id>;

    unaflow::CopyOnWrite<std::unordered_map<PluginPreviewSection::Id, PluginPreviewSection>> byId;
    unaflow::CopyOnWrite<std::unordered_map<Plugin::Id, Ids>> byPluginId;

    static AllPluginPreviewSections initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AllPluginPreviewSections&, const AllPluginPreviewSections&) = default;
};

}  // namespace tessaloom
