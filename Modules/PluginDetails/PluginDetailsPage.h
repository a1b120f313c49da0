#pragma once

#include "BaseKit/NullStream.h"
#include <iostream>
#include <optional>
#include <vector>

#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginPreviewSection.h"
#include "Modules/PluginDetails/PluginDetailsForm.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/store/Store.h"

namespace tessaloom {

struct AppState;

namespace PluginDetailsFormFields {
// The page's alert, written back when the user dismisses it.
inline auto alert() { return UNAFLOW_FIELD(PluginDetailsForm, alert); }
}  // namespace PluginDetailsFormFields

// What the plugin page of `id` reads from the store and what it does to it; the container's logic
// without widgets.
struct PluginDetailsPage {
    // The plugin as AllPlugins stores it; none when it is missing there (the page then shows only
    // its navigation). The sections and recommendations are empty while the form holds another plugin.
    std::optional<Plugin> plugin;
    std::vector<PluginPreviewSection::Id> sections;
    // The recommended plugins AllPlugins holds, in the form's order; missing ones are skipped.
    std::vector<Plugin> recommendations;
    bool isInstalled = false;
    bool isUserLoggedIn = false;
    unaflow::AlertBuilder::AlertStatus alert;

    static PluginDetailsPage read(const AppState& state, const Plugin::Id& id);

    // What opening the page dispatches, in this order: the sections stored for the plugin (so they
    // show before the first page arrives), LoadPluginDetails, the first section page, the
    // recommendations, and the opening's analytics event (the stored name, "" when not stored). Without
    // `opened` (the page shown again after a page opened over it went) the analytics event is left out.
    static unaflow::ActionGroup didLoadGroup(const AppState& state, const Plugin::Id& id, bool opened = true);

    // The next section page, unless the list is on its last page or a page is on its way.
    static void loadNewPageIfNeeded(unaflow::Store<AppState>& store);

    // Installed (every stored file exists): the shared uninstall routine, whose failures become the
    // page's alert. Otherwise one group: DownloadPlugin with the stored plugin, then ApluginInstall.
    // Both with the origin pluginDetails. A plugin AllPlugins does not hold is left alone.
    static void toggleInstall(const Plugin::Id& id, unaflow::Store<AppState>& store, std::ostream& out = basekit::nullStream());

    // Starts the captions tool through the workspace (loomcut plays the host's part on Linux); when it
    // cannot be started, "common_captions_tool_not_started" goes to the page's alert.
    static void openCaptions(unaflow::Store<AppState>& store);

    friend bool operator==(const PluginDetailsPage&, const PluginDetailsPage&) = default;
};

}  // namespace tessaloom
