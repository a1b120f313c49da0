#pragma once

#include "BaseKit/NullStream.h"
#include <functional>
#include <iostream>
#include <optional>

#include "Code/Common/CustomViews/Row/PluginActions.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/Store.h"

namespace tessaloom {

struct AppState;

// Installed: AllPlugins stores the plugin and every one of its stored files exists
// (FilesManager::filesExist: an empty list is not installed). A card's own copy is never consulted.
bool isPluginInstalled(const AppState& state, const Plugin::Id& id);

// Whether `plugin` is the catalog entry of the captions tool: its identifier equals the bundle key
// "CAPTIONS_PLAGIN_ID", read again at every call.
bool isCaptionsEntry(const Plugin& plugin);

// What a card draws from the store, read at each mapping.
struct PluginRowState {
    bool isInstalled = false;
    std::optional<double> installProgress;  // present while a download of the plugin runs
    bool isUserLoggedIn = false;
    int downloadFailures = 0;  // releases the install button's wait after a failed start

    static PluginRowState read(const AppState& state, const Plugin::Id& id);

    friend bool operator==(const PluginRowState&, const PluginRowState&) = default;
};

// The one logic of both plugin cards. It handles the actions a card can finish itself (a type chip
// switches the side bar, the install control installs or uninstalls, the captions entry opens Final
// Cut Pro) and passes openDetails, switchStatus and deletePlugin to `owner` unchanged.
class PluginRowLogic {
public:
    using Owner = std::function<void(const PluginActions&)>;

    PluginRowLogic(Plugin plugin, Owner owner, std::ostream& out = basekit::nullStream())
        : plugin_(std::move(plugin)), owner_(std::move(owner)), out_(&out) {}

    // Prints the action's description, then handles or passes it on.
    void pluginAction(const PluginActions& action, unaflow::Store<AppState>& store) const;

    // Not installed: one group, Actions::DownloadPlugin then Actions::ApluginInstall (origin
    // globalRow). Installed: uninstallPlugin, whose failures go to the root window's alert.
    void toggleInstall(unaflow::Store<AppState>& store) const;

    // Selects the root route of the plugin type (titles, effects or transactions) in the side bar.
    static void updateSideBarSegment(PluginType type, unaflow::Store<AppState>& store);

    // Starts the captions tool through the workspace (loomcut plays the host's part on Linux); when it
    // cannot be started, "common_captions_tool_not_started" goes to the root window's alert.
    static void openFinalCutPro(unaflow::Store<AppState>& store);

    const Plugin& plugin() const { return plugin_; }

private:
    Plugin plugin_;
    Owner owner_;
    std::ostream* out_;
};

}  // namespace tessaloom
