/*
 * Deletes one stored plugin's files, prints which paths still exist, then informs the store in a
 * fixed order: the updated item, the analytics event and, if anything failed, one error. The
 * changes are made to a copy of the stored plugin, and the failure list decides both which paths
 * that copy keeps and what the error says.
 */
#include "Code/Common/CustomViews/Row/UninstallPlugin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Modules/Root/AppState.h"
#include "Platform/RandomUUID.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"

namespace tessaloom {

namespace fs = std::filesystem;

void uninstallPlugin(const Plugin::Id& id, unaflow::Store<AppState>& store, AnalyticsOrigin origin,
                     const unaflow::AnyHashable& flowId, std::ostream& out) {
    // `stored` is an iterator into this snapshot, so the snapshot has to stay in scope for as long
    // as `stored` is read.
    const auto before = store.state();
    const auto stored = before->allPlugins.byId().find(id);
    if (stored == before->allPlugins.byId().end()) return;

    Plugin copy = stored->second;
    const auto failures = FilesManager::removeItems(copy.fileURLs);
    const auto failed = [&failures](const fs::path& path) {
        return std::any_of(failures.begin(), failures.end(), [&path](const auto& failure) { return failure.path == path; });
    };
    for (const auto& path : stored->second.fileURLs) out << (FilesManager::itemExists(path) ? "true" : "false") << "\n";
    out.flush();

    copy.triggerValue = platform::randomUUIDString();
    // With three paths and one failure, only the failed path stays in the copy.
    std::erase_if(copy.fileURLs, [&failed](const fs::path& path) { return !failed(path); });

    store.dispatch(unaflow::Actions::DidUpdateItem<Plugin>(copy));
    // Read again after the dispatch, so the event carries the name the store holds now; the copy's
    // name serves if the plugin is gone.
    const auto after = store.state();
    const auto named = after->allPlugins.byId().find(id);
    store.dispatch(Actions::ApluginUninstall{id, named != after->allPlugins.byId().end() ? named->second.name : copy.name,
                                             origin});

    if (failures.empty()) return;
    std::string text;
    for (const auto& failure : failures) {
        if (!text.empty()) text += "\n";
        text += "Could not remove " + failure.path.string() + ": " + failure.reason;
    }
    store.dispatch(unaflow::Actions::Error(text, flowId));
}

}  // namespace tessaloom
