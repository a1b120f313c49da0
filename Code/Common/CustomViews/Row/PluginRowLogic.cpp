/*
 * Decides what a plugin card knows about its plugin and what the card's actions do.
 * PluginRowState::read collects the facts from the state; pluginAction prints an action, then
 * dispatches to the store, starts the captions tool or hands the action to the owner. Whether a
 * plugin is installed is not kept anywhere here: isPluginInstalled works it out from the stored
 * file list at each call, for drawing and again when the install control is used.
 */
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/CustomViews/Row/UninstallPlugin.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Modules/Root/AppState.h"
#include "Platform/EnvironmentConfig.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

bool isPluginInstalled(const AppState& state, const Plugin::Id& id) {
    const auto& plugins = state.allPlugins.byId();
    const auto stored = plugins.find(id);
    // The lookup is tested first, so an id the store does not hold gives false and end() is not
    // dereferenced.
    return stored != plugins.end() && FilesManager::filesExist(stored->second.fileURLs);
}

bool isCaptionsEntry(const Plugin& plugin) {
    return plugin.id.value == platform::EnvironmentConfig::intValue(platform::EnvironmentConfig::Key::captionsPlugin);
}

PluginRowState PluginRowState::read(const AppState& state, const Plugin::Id& id) {
    PluginRowState row;
    row.isInstalled = isPluginInstalled(state, id);
    const auto& progress = state.downloadForm.currentDownloadingProgress;
    // Without an entry installProgress stays empty, which differs from a present 0: a plugin not
    // yet installed shows the install button for the first and an empty bar for the second.
    if (const auto found = progress.find(id); found != progress.end()) row.installProgress = found->second;
    row.downloadFailures = state.downloadForm.failureCount(id);
    row.isUserLoggedIn = state.userForm.isSignedIn();
    return row;
}

void PluginRowLogic::pluginAction(const PluginActions& action, unaflow::Store<AppState>& store) const {
    *out_ << action.description() << std::endl;
    switch (action.kind) {
    case PluginActions::Case::pluginType: updateSideBarSegment(action.type, store); break;
    case PluginActions::Case::install: toggleInstall(store); break;
    case PluginActions::Case::openFCP: openFinalCutPro(store); break;
    case PluginActions::Case::openDetails:
    case PluginActions::Case::switchStatus:
    case PluginActions::Case::deletePlugin:
        // An empty owner is allowed; the action is then printed and goes no further.
        if (owner_) owner_(action);
        break;
    }
}

void PluginRowLogic::toggleInstall(unaflow::Store<AppState>& store) const {
    // Asks the store again instead of relying on what the card last drew, since the files may have
    // come or gone since that mapping.
    if (!isPluginInstalled(*store.state(), plugin_.id)) {
        store.dispatch(unaflow::ActionGroup{Actions::DownloadPlugin{plugin_},
                                            Actions::ApluginInstall{plugin_.id, plugin_.name, AnalyticsOrigin::globalRow}});
        return;
    }
    uninstallPlugin(plugin_.id, store, AnalyticsOrigin::globalRow, RootFlow::id(), *out_);
}

void PluginRowLogic::updateSideBarSegment(PluginType type, unaflow::Store<AppState>& store) {
    // Types other than title and effect go to transactions, so a type added to PluginType lands
    // there until it gets its own branch.
    const RootRouting::Route route = type == PluginType::title    ? RootRouting::Route::titles()
                                     : type == PluginType::effect ? RootRouting::Route::effects()
                                                                  : RootRouting::Route::transactions();
    store.dispatch(unaflow::Actions::UpdateFormField(RootFormFields::selectedMenuItem(),
                                                     std::optional<MenuItem::Id>(MenuItem::Id{route})));
}

void PluginRowLogic::openFinalCutPro(unaflow::Store<AppState>& store) {
    // On Linux loomcut plays the host's part: it is started, and nothing is dispatched unless it fails.
    if (platform::Workspace::current()->startCaptionsTool()) return;
    store.dispatch(unaflow::Actions::Error(platform::Localizer::localized("common_captions_tool_not_started"), RootFlow::id()));
}

}  // namespace tessaloom
