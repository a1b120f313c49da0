/*
 * Tracks running downloads, their progress and the failures per plugin by reducing actions.
 * Progress updates add or refresh a plugin, while completion, uninstalling and failure take it
 * out. Logout clears everything and raises signIn, the number by which later updates are matched
 * to the current session.
 */
#include "Modules/Root/DownloadForm.h"

#include <algorithm>
#include <limits>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"

namespace tessaloom {

void DownloadForm::reduce(const unaflow::AnyAction& action) {
    const auto forget = [this](const Plugin::Id& id) {
        currentDownloadingPlugins.erase(id);
        currentDownloadingProgress.erase(id);
    };
    if (const auto* update = action.as<Actions::UpdatePluginDownloading>()) {
        // Drops updates from before a logout: one carrying 3 is ignored once signIn is 4, so it
        // cannot bring a cleared download back.
        if (update->signIn != signIn) return;
        currentDownloadingPlugins.insert(update->id);
        currentDownloadingProgress.insert_or_assign(update->id, update->progress);
    } else if (const auto* downloaded = action.as<Actions::PluginDownloaded>()) {
        forget(downloaded->id);
    } else if (const auto* uninstalled = action.as<Actions::UnistallPlugin>()) {
        forget(uninstalled->id);
    } else if (const auto* failed = action.as<Actions::DownloadPluginError>()) {
        forget(failed->id);
        // Indexing creates a missing entry at 0, so the first failure counts as 1.
        int& failures = downloadFailureCounts[failed->id];
        // Only a change matters to the buttons; wrapping keeps it a change without overflowing.
        failures = failures == std::numeric_limits<int>::max() ? 1 : failures + 1;
    } else if (action.as<Actions::Logout>()) {
        currentDownloadingPlugins.clear();
        currentDownloadingProgress.clear();
        downloadFailureCounts.clear();
        // Raised rather than reset, so that updates still carrying the earlier number stop
        // matching.
        ++signIn;
    }
}

// Looks up without inserting, so asking about a plugin does not change the form's value in
// comparisons.
int DownloadForm::failureCount(const Plugin::Id& id) const {
    const auto found = downloadFailureCounts.find(id);
    return found == downloadFailureCounts.end() ? 0 : found->second;
}

bool operator==(const DownloadForm& a, const DownloadForm& b) {
    // The order of the set is part of the value: the buttons list downloads in it.
    return a.signIn == b.signIn && a.currentDownloadingProgress == b.currentDownloadingProgress &&
           a.downloadFailureCounts == b.downloadFailureCounts &&
           std::equal(a.currentDownloadingPlugins.begin(), a.currentDownloadingPlugins.end(),
                      b.currentDownloadingPlugins.begin(), b.currentDownloadingPlugins.end());
}

}  // namespace tessaloom
