#pragma once

#include <cstdint>
#include <unordered_map>

#include <tsl/ordered_set.h>

#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The running downloads and their last reported progress (0.0 to 1.0 in tenths), which the install
// buttons of the catalog, the plugin page and the library show. A plugin enters with its first
// progress report and leaves when its download ends, fails or is uninstalled; signing out empties
// the form and starts the next sign-in.
//
// A download's task is cancelled only some time after the sign-out was reduced, and may report
// progress in between: a report carries the sign-in its download was started in, and one of an
// earlier sign-in is ignored here, where it is checked in order with the sign-out itself.
//
// It also counts each plugin's failed downloads. An install button locks itself after a tap until the
// download reports progress; a download that fails before its first report never does, so the button
// watches this count and unlocks when it changes.
struct DownloadForm {
    // In the order of their first progress report, each once.
    tsl::ordered_set<Plugin::Id> currentDownloadingPlugins;
    std::unordered_map<Plugin::Id, double> currentDownloadingProgress;
    // Failed downloads per plugin since sign-in; a plugin that never failed is absent.
    std::unordered_map<Plugin::Id, int> downloadFailureCounts;
    // Sign-outs so far: the sign-in that new downloads belong to.
    std::uint64_t signIn = 0;

    // How many downloads of the plugin failed (0 when none did).
    int failureCount(const Plugin::Id& id) const;

    static DownloadForm initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const DownloadForm& a, const DownloadForm& b);
};

}  // namespace tessaloom
