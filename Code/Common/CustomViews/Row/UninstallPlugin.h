#pragma once

#include "BaseKit/NullStream.h"
#include <iostream>

#include "Code/Common/Analytics/AnalyticsOrigin.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/Store.h"

namespace tessaloom {

struct AppState;

// Removes the installed files of the plugin `id` as AllPlugins stores them; the one uninstall of the
// cards, the plugin page and the library.
//
// Every stored path goes through FilesManager::removeItems, which deletes only inside the Motion
// Templates folder and goes on after a failure (a missing item counts as removed); then one line per
// path, "true" or "false", says whether FilesManager::itemExists still finds it. The stored plugin's
// copy gets a new upper-case UUID as its triggerValue and keeps only the paths that failed, and two
// separate dispatches follow: Actions::DidUpdateItem<Plugin> with the copy, then
// Actions::ApluginUninstall with `origin`. Failures become one Actions::Error for `flowId`, a line
// "Could not remove <path>: <reason>" each. A plugin AllPlugins does not hold has nothing to remove:
// nothing is dispatched. The install manifest is left as it is.
//
// AllPlugins keeps its stored list when the copy's is empty (its merge rule); whether the plugin is
// installed is always read from the disk (isPluginInstalled), which no longer finds the files.
void uninstallPlugin(const Plugin::Id& id, unaflow::Store<AppState>& store, AnalyticsOrigin origin,
                     const unaflow::AnyHashable& flowId, std::ostream& out = basekit::nullStream());

}  // namespace tessaloom
