/*
 * Turns the plugin page's requests into API calls and the answers into actions. reduce picks a
 * loader by action type, the loader fills an effect with the plugin, the token and the page's
 * identifier, and the effect's upstream maps records or an exception to actions. Details and
 * recommendations run directly, filtered by the plugin on show, while section pages go through
 * sections_. Only loadDetails changes loadingFor_, so LoadPluginDetails marks the switch from one
 * plugin's loads to the next.
 */
#include "Modules/PluginDetails/PluginDetailsMiddleware.h"

#include <utility>

#include "API/clients/PluginPreviewAPIClient.h"
#include "API/clients/PluginsAPIClient.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Models/PluginPreviewSection.h"
#include "Modules/PluginDetails/PluginDetailsFlow.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

namespace {

// All three effects report failures through here. With the page's identifier as errorId, the error
// is one that the form's reduce turns into the alert.
unaflow::Actions::Error failure(const std::exception_ptr& error, const unaflow::AnyHashable& errorId) {
    return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
}

std::vector<Plugin> plugins(const std::vector<api::PluginStorable>& records) {
    std::vector<Plugin> converted;
    converted.reserve(records.size());
    for (const auto& record : records) converted.emplace_back(record);
    return converted;
}

}  // namespace

// The callbacks copy errorId and do not capture this, so they do not depend on the effect still
// existing when the answer arrives.
unaflow::EffectStream PluginDetailsMiddleware::LoadPluginDetialsEffect::upstream() const {
    return unaflow::eraseToEffectable(
        api::PluginsAPIClient::loadPluginPublisher(id.value, token),
        [errorId = errorId](const api::PluginStorable& record) {
            return unaflow::ActionGroup{unaflow::Actions::DidLoadItem<Plugin>(Plugin(record), errorId)};
        },
        [errorId = errorId](const std::exception_ptr& error) { return failure(error, errorId); });
}

unaflow::EffectStream PluginDetailsMiddleware::LoadPreviewSectionsEffect::upstream() const {
    return unaflow::eraseToEffectable(
        api::PluginPreviewAPIClient::loadSectionsPublisher(id.value, token, page, perPage, itemsLimit),
        [plugin = id, errorId = errorId](const std::vector<api::PluginPreviewSectionStorable>& records) {
            // Converted once and used for both actions: the first delivers the sections
            // themselves, the second ties the same sections to the plugin they were asked for.
            std::vector<PluginPreviewSection> sections;
            sections.reserve(records.size());
            for (const auto& record : records) sections.push_back(PluginPreviewSection::fromStorable(record));
            return unaflow::ActionGroup{
                unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections, errorId, true),
                unaflow::Actions::DidLoadNestedItems<Plugin::Id, PluginPreviewSection>(plugin, sections, errorId, true)};
        },
        [errorId = errorId](const std::exception_ptr& error) { return failure(error, errorId); });
}

unaflow::EffectStream PluginDetailsMiddleware::LoadReccomendedEffect::upstream() const {
    return unaflow::eraseToEffectable(
        api::PluginsAPIClient::loadRecommendationsPublisher(id.value, token, page, perPage, itemsLimit),
        [errorId = errorId](const std::vector<api::PluginStorable>& records) {
            // The plural DidLoadItems<Plugin> under the page's identifier is what the form stores
            // as recommendations. The details come as the singular DidLoadItem<Plugin>, so the two
            // cannot be mixed up although both carry plugins for the same page.
            return unaflow::ActionGroup{unaflow::Actions::DidLoadItems<Plugin>(plugins(records), errorId, true)};
        },
        [errorId = errorId](const std::exception_ptr& error) { return failure(error, errorId); });
}

// The two functions given to the runner read the form's plugin and the paginator's page, the two
// halves of a request's key. Page 2 of one plugin and page 2 of another are therefore different
// requests. The plugin may be empty, but loadSections turns such requests away before the runner
// sees them.
PluginDetailsMiddleware::PluginDetailsMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                                 std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      sections_(PluginDetailsFlow::id(), Cancelation::previewSections, 1,
                [](const AppState& state) -> SectionParameters { return state.pluginDetailsForm.plugin; },
                // The page the paginator stands on, loading or not: the details and recommendations
                // report their errors under the page's identifier too, which ends the paginator's
                // loading, and the section page still on its way must land all the same.
                [](const AppState& state) -> std::optional<int> { return state.pluginDetailsForm.paginator.page().pageNumber(); }) {}

// Keep this list in step with the branches of reduce: a new branch needs its action type here too.
std::vector<std::type_index> PluginDetailsMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<Actions::LoadPluginDetails, unaflow::Actions::LoadPage, Actions::LoadPluginReccomendations>();
}

std::string PluginDetailsMiddleware::token(const AppState& state) { return state.userForm.user().token.value_or(""); }

void PluginDetailsMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    if (const auto* details = action.as<Actions::LoadPluginDetails>()) {
        loadDetails(details->id, state);
    } else if (action.is<unaflow::Actions::LoadPage>()) {
        // LoadPage is shared by the paged lists, so requests for other screens arrive here as
        // well; loadSections sorts them out. The whole action is passed on because the runner
        // takes it in that form.
        loadSections(action, state);
    } else if (const auto* recommendations = action.as<Actions::LoadPluginReccomendations>()) {
        loadRecommendations(recommendations->id, state);
    }
}

void PluginDetailsMiddleware::loadDetails(Plugin::Id plugin, const AppState& state) {
    // The first request also enters this branch, since an empty loadingFor_ equals no plugin. A
    // repeated request for the same plugin skips it, so its sections and recommendations keep
    // running.
    if (loadingFor_ != plugin) {
        // What still runs belongs to the page's previous plugin.
        cancel(Cancelation::details);
        cancel(Cancelation::reccomendations);
        cancel(sections_.cancelation());
        loadingFor_ = plugin;
    }
    // The cancel calls above stop earlier work; the filter covers an answer that arrives after the
    // form has moved on to another plugin.
    run(LoadPluginDetialsEffect{plugin, token(state), PluginDetailsFlow::id()}, Cancelation::details, {},
        whileShowing(plugin));
}

// Leaves loadingFor_ alone and cancels nothing itself. If the form does not show this plugin when
// the answer comes, the filter drops it, so the page's LoadPluginDetails should have set the
// plugin by then.
void PluginDetailsMiddleware::loadRecommendations(Plugin::Id plugin, const AppState& state) {
    run(LoadReccomendedEffect{plugin, token(state), 1, perPage, itemsLimit, PluginDetailsFlow::id()},
        Cancelation::reccomendations, {}, whileShowing(plugin));
}

void PluginDetailsMiddleware::loadSections(const unaflow::AnyAction& action, const AppState& state) {
    const auto* load = action.as<unaflow::Actions::LoadPage>();
    if (load->id != PluginDetailsFlow::id()) return;
    // Without a plugin there is nothing to ask the API for, so the request is answered with an
    // error under the page's identifier, which the form shows as its alert. If the store is
    // already gone, the request just ends.
    if (!state.pluginDetailsForm.plugin) {
        if (const auto store = this->store()) {
            store->dispatch(unaflow::AnyAction(unaflow::Actions::Error(std::string("There is no plugin id"), PluginDetailsFlow::id())));
        }
        return;
    }
    const std::string userToken = token(state);
    sections_.handle(*this, action, state, [&](const auto& key) {
        // Plugin and page come from the runner's key, so the effect loads exactly what the key
        // stands for. Dereferencing the parameters relies on the check for a missing plugin above.
        return LoadPreviewSectionsEffect{*key.parameters, userToken, key.page, perPage, itemsLimit, PluginDetailsFlow::id()};
    });
}

// The comparison uses the state handed to the filter, not the one at the time of the request.
// After a load for plugin 7, a form that now holds 9 or no plugin rejects the answer, as an empty
// optional equals no identifier.
PluginDetailsMiddleware::DispatchFilter PluginDetailsMiddleware::whileShowing(Plugin::Id plugin) {
    return [plugin](const AppState& state, const unaflow::AnyAction&) { return state.pluginDetailsForm.plugin == plugin; };
}

}  // namespace tessaloom
