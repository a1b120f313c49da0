/*
 * Turns library actions into backend requests and sends the answers back as actions. reduce sorts
 * out which actions count; page loads then go through pages_, which decides whether a request
 * starts, while deletions are started directly with run. Each effect carries its own token, ids
 * and page, so a request under way is untouched by later state changes. A finished deletion
 * answers with a LoadPage, which takes the same way through reduce as a page asked for by the
 * screen.
 */
#include "Modules/UserLibrary/UserLibraryMiddleware.h"

#include <exception>
#include <utility>
#include <variant>

#include "API/clients/PluginsAPIClient.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Extensions/Foundation/CatchError.h"
#include "Modules/UserLibrary/UserLibraryFlow.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

namespace {

// A library call's result through `output`, ending through catchError with the library's failure.
template <class T, class Output>
unaflow::EffectStream libraryEffect(const unaflow::Publisher<T>& call, Output output, unaflow::AnyHashable errorId) {
    // `output` is moved into the closure because the mapping runs later, when this function has
    // long returned.
    const auto actions = call.map([output = std::move(output)](T value) mutable { return unaflow::AnyAction(output(std::move(value))); });
    return catchError(actions, [errorId = std::move(errorId)](const std::exception_ptr& error) {
        return unaflow::AnyAction(unaflow::Actions::Error(unaflow::localizedDescription(error), errorId));
    });
}

}  // namespace

unaflow::EffectStream UserLibraryMiddleware::LoadUserLibraryEffect::upstream() const {
    return libraryEffect(
        api::PluginsAPIClient::loadUserPluginsPublisher(token, userId.value, std::string(rawValue(sortBy)), "", page, perPage),
        [errorId = errorId](const std::vector<api::PluginStorable>& records) {
            // Each record becomes one Plugin at the same place in the list. An empty page still
            // answers, with an empty list.
            std::vector<Plugin> plugins;
            plugins.reserve(records.size());
            for (const auto& record : records) plugins.emplace_back(record);
            return unaflow::ActionGroup{unaflow::Actions::DidLoadItems<Plugin>(std::move(plugins), errorId, true)};
        },
        errorId);
}

unaflow::EffectStream UserLibraryMiddleware::DeletePluginEffect::upstream() const {
    return libraryEffect(
        api::PluginsAPIClient::deletePluginPublisher(id.value, token),
        [id = id, page = pagePaginator](const std::monostate&) {
            // The page is the one noted when the deletion started: begun on page 3, it reloads
            // page 3 even if the paginator has moved on since.
            return unaflow::ActionGroup{unaflow::Actions::LoadPage(page, UserLibraryFlow::id()), Actions::PluginDeleted{id}};
        },
        errorId);
}

UserLibraryMiddleware::UserLibraryMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                             std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      pages_(UserLibraryFlow::id(), Cancelation::loadUserLibrary, 1,
             [](const AppState& state) {
                 return Parameters{state.userForm.user().id, state.userLibraryForm.sortBy};
             },
             // The paginator's page while it loads; a sign-in's page 1 reaches only the flow.
             [](const AppState& state) -> std::optional<int> {
                 // The paginator goes first: while it loads page 2 the answer is 2, whatever the
                 // flow holds. Only an idle paginator leaves the answer to the flow.
                 const auto& paginator = state.userLibraryForm.paginator;
                 if (paginator.isLoading()) return paginator.page().pageNumber();
                 return state.userLibraryFlow.loadingPage();
             }) {}

// The same three types that reduce tests for; a type added to one belongs in the other.
std::vector<std::type_index> UserLibraryMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage, Actions::SetUserSignedIn, Actions::DeletePlugin>();
}

std::string UserLibraryMiddleware::token(const AppState& state) { return state.userForm.user().token.value_or(""); }

void UserLibraryMiddleware::load(const unaflow::AnyAction& loadPage, const AppState& state) {
    const std::string userToken = token(state);
    // The effect is built from the runner's key, so the request and the key it is checked against
    // agree on user, sort order and page. The token is not part of that key.
    pages_.handle(*this, loadPage, state, [&](const auto& key) {
        return LoadUserLibraryEffect{userToken, key.parameters.user, key.parameters.sortBy, key.page, perPage, UserLibraryFlow::id()};
    });
}

void UserLibraryMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    if (const auto* page = action.as<unaflow::Actions::LoadPage>()) {
        // LoadPage carries the id of the list it is meant for, so one with another id is dropped
        // here.
        if (page->id != UserLibraryFlow::id() || !state.userForm.isSignedIn()) return;
        load(action, state);
    } else if (action.is<Actions::SetUserSignedIn>()) {
        if (!state.userForm.isSignedIn()) return;
        // This LoadPage is handed straight to load and not dispatched, so no reducer sees it.
        load(unaflow::AnyAction(unaflow::Actions::LoadPage(1, UserLibraryFlow::id())), state);
    } else if (const auto* deletion = action.as<Actions::DeletePlugin>()) {
        const auto cancelation = unaflow::AnyHashable(Cancelation::deletePlugin);
        // The key names the kind of work, not the plugin: while plugin 7 is being deleted, a
        // request to delete plugin 8 is dropped, not queued.
        if (!state.userForm.isSignedIn() || isRunning(cancelation)) return;
        run(DeletePluginEffect{deletion->id, state.userLibraryForm.paginator.page().pageNumber(), token(state), UserLibraryFlow::id()},
            cancelation);
    }
}

}  // namespace tessaloom
