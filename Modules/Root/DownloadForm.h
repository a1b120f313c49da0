#pragma once

#include <unordered_map>

#include <tsl/ordered_set.h>

#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The running downloads and their last reported progress (0.0 to 1.0 in tenths), which the install
// buttons of the catalog, the plugin page and the library show. A plugin enters with its first
// progress report and leaves when its download ends, fails or is uninstalled; signing out empties
// the form.
struct DownloadForm {
    // In the order of their first progress report, each once.
    tsl::ordered_set<Plugin::Id> currentDownloadingPlugins;
    std::unordered_map<Plugin::Id, double> currentDownloadingProgress;

    static DownloadForm initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const DownloadForm& a, const DownloadForm& b);
};

}  // namespace tessaloom
