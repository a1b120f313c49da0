/*
 * Turns the stored state into the values that one plugin page shows, and the page's events into
 * dispatched actions. The functions are static and keep nothing between calls: each works from the
 * state or the store it is handed. Opening the page dispatches the group that loads the plugin's
 * details and sections, reading it picks the results out of the state, and scrolling or the
 * install button dispatches what follows. Actions and errors meant for this page carry the id of
 * PluginDetailsFlow.
 */
#include "Modules/PluginDetails/PluginDetailsPage.h"

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/Row/UninstallPlugin.h"
#include "Modules/Root/AppState.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/SetPaginationItems.h"

namespace tessaloom {

PluginDetailsPage PluginDetailsPage::read(const AppState& state, const Plugin::Id& id) {
    PluginDetailsPage page;
    const auto& plugins = state.allPlugins.byId();
    // The plugin is copied out, so the result stays usable after the state it came from is gone. A
    // missing plugin does not end the read: the flags and the alert below are still filled in.
    if (const auto stored = plugins.find(id); stored != plugins.end()) page.plugin = stored->second;
    const auto& form = state.pluginDetailsForm;
    // One form serves every plugin page: while it holds another plugin's sections and recommendations
    // (a recommended plugin's page opened over this one), this page shows none of them.
    if (!form.plugin || *form.plugin == id) {
        page.sections.assign(form.paginator.items().begin(), form.paginator.items().end());
        for (const auto& recommended : form.recommendations) {
            if (const auto found = plugins.find(recommended); found != plugins.end()) page.recommendations.push_back(found->second);
        }
    }
    page.isInstalled = isPluginInstalled(state, id);
    page.isUserLoggedIn = state.userForm.isSignedIn();
    page.alert = form.alert;
    return page;
}

unaflow::ActionGroup PluginDetailsPage::didLoadGroup(const AppState& state, const Plugin::Id& id, bool opened) {
    // With no sections stored for the plugin this stays empty, and SetPaginationItems still goes
    // out first, carrying the empty list.
    std::vector<PluginPreviewSection::Id> stored;
    const auto& byPlugin = state.allPluginPreviewSections.byPluginId.get();
    if (const auto found = byPlugin.find(id); found != byPlugin.end()) stored.assign(found->second.begin(), found->second.end());
    const auto& plugins = state.allPlugins.byId();
    const auto plugin = plugins.find(id);
    const auto pageId = PluginDetailsFlow::id();
    unaflow::ActionGroup group{unaflow::Actions::SetPaginationItems<PluginPreviewSection::Id>(std::move(stored), pageId),
                               Actions::LoadPluginDetails{id}, unaflow::Actions::LoadPage(1, pageId),
                               Actions::LoadPluginReccomendations{id}};
    group.addIf(opened, Actions::ApluginDetailsOpened{id, plugin != plugins.end() ? plugin->second.name : std::string()});
    return group;
}

void PluginDetailsPage::loadNewPageIfNeeded(unaflow::Store<AppState>& store) {
    const auto state = store.state();
    if (const auto next = state->pluginDetailsForm.nextPage(state->pluginDetailsFlow)) {
        store.dispatch(unaflow::Actions::LoadPage(*next, PluginDetailsFlow::id()));
    }
}

void PluginDetailsPage::toggleInstall(const Plugin::Id& id, unaflow::Store<AppState>& store, std::ostream& out) {
    // The snapshot is held for the whole call because `stored` is an iterator into its plugin map
    // and is read again at the dispatch.
    const auto state = store.state();
    const auto& plugins = state->allPlugins.byId();
    const auto stored = plugins.find(id);
    // This check comes before the installed check, so an unknown id is neither installed nor
    // uninstalled.
    if (stored == plugins.end()) return;
    if (isPluginInstalled(*state, id)) {
        uninstallPlugin(id, store, AnalyticsOrigin::pluginDetails, PluginDetailsFlow::id(), out);
        // Returning here keeps one call to one direction: the download below never follows an
        // uninstall.
        return;
    }
    store.dispatch(unaflow::ActionGroup{Actions::DownloadPlugin{stored->second},
                                        Actions::ApluginInstall{id, stored->second.name, AnalyticsOrigin::pluginDetails}});
}

void PluginDetailsPage::openCaptions(unaflow::Store<AppState>& store) {
    // On Linux loomcut plays the host's part: it is started, and nothing is dispatched unless it fails.
    if (platform::Workspace::current()->startCaptionsTool()) return;
    store.dispatch(
        unaflow::Actions::Error(platform::Localizer::localized("common_captions_tool_not_started"), PluginDetailsFlow::id()));
}

}  // namespace tessaloom
