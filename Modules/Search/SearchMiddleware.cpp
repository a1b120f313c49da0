/*
 * Turns LoadPage actions into API searches and the answers back into actions. The constructor
 * gives each list its own page runner, with readers that take the query and the loading page out
 * of the state. reduce offers every action to both runners, and the effect built from a runner's
 * key makes the request. Both effects report through the same helpers, so the two lists answer in
 * the same form.
 */
#include "Modules/Search/SearchMiddleware.h"

#include <optional>
#include <utility>

#include "API/clients/CategoriesAPIClient.h"
#include "API/clients/PluginsAPIClient.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/Models/PluginType.h"
#include "Modules/Search/SearchCategoriesFlow.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "Modules/Search/SearchForm.h"
#include "Modules/Search/SearchPluginsFlow.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

namespace {

// A search names no type, so the nested list has no parent; nothing keeps it, but the log shows it.
template <class Entity>
unaflow::ActionGroup searchPageLoaded(std::vector<Entity> entities, const unaflow::AnyHashable& errorId) {
    // Elements in braces are evaluated left to right, so the nested action is built before the
    // second one moves the entities away. Swapped, it would be built from a moved-from vector.
    return unaflow::ActionGroup{
        unaflow::Actions::DidLoadNestedItems<std::optional<PluginType>, Entity>(std::nullopt, entities, true),
        unaflow::Actions::DidLoadItems<Entity>(std::move(entities), errorId, true)};
}

unaflow::Actions::Error searchPageFailed(const std::exception_ptr& error, const unaflow::AnyHashable& errorId) {
    // The exception becomes text here, so the form's reducer needs only the message and the list's
    // identifier.
    return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
}

template <class Paginator>
std::optional<int> searchLoadingPage(const Paginator& paginator) {
    // The paginator has a page position even when idle, so the position counts as a request only
    // while it is loading.
    if (!paginator.isLoading()) return std::nullopt;
    return paginator.page().pageNumber();
}

}  // namespace

unaflow::EffectStream SearchMiddleware::LoadCategoriesEffect::upstream() const {
    // The handlers capture a copy of errorId instead of this, so an answer can be handled after
    // the effect object is gone.
    return unaflow::eraseToEffectable(
        api::CategoriesAPIClient::loadCategoriesPublisher(token, "", "", query, page, perPage),
        [errorId = errorId](const std::vector<api::CategoryStorable>& records) {
            std::vector<Category> categories;
            categories.reserve(records.size());
            for (const auto& record : records) categories.push_back(Category::fromStorable(record));
            return searchPageLoaded(std::move(categories), errorId);
        },
        [errorId = errorId](const std::exception_ptr& error) { return searchPageFailed(error, errorId); });
}

unaflow::EffectStream SearchMiddleware::LoadPluginsEffect::upstream() const {
    return unaflow::eraseToEffectable(
        api::PluginsAPIClient::loadPluginsPublisher(token, "", "", query, page, perPage),
        [errorId = errorId, query = query](const std::vector<api::PluginStorable>& records) {
            // The range constructor converts each record to a Plugin, where categories go through
            // fromStorable.
            auto group = searchPageLoaded(std::vector<Plugin>(records.begin(), records.end()), errorId);
            // The query is the one this request was made with, not the form's current text. The
            // page number is not checked, so loading three pages for "seo" adds Asearch three
            // times.
            if (!query.empty()) group.add(unaflow::AnyAction(Actions::Asearch{query}));
            return group;
        },
        [errorId = errorId](const std::exception_ptr& error) { return searchPageFailed(error, errorId); });
}

// Both runners read the same query, but each has its own identifier, Cancelation value and
// paginator, which keeps the requests of the two lists apart.
SearchMiddleware::SearchMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      categories_(SearchCategoriesFlow::id(), Cancelation::loadCategories, 1,
                  [](const AppState& state) { return state.searchForm.query; },
                  [](const AppState& state) { return searchLoadingPage(state.searchForm.paginatorCategories); }),
      plugins_(SearchPluginsFlow::id(), Cancelation::loadPlugins, 1, [](const AppState& state) { return state.searchForm.query; },
               [](const AppState& state) { return searchLoadingPage(state.searchForm.paginatorPlugins); }) {}

std::vector<std::type_index> SearchMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage>();
}

void SearchMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    // A user without a token does not stop the search; the request then carries an empty one.
    const std::string token = state.userForm.user().token.value_or("");
    // Each runner is also offered the other list's LoadPage and tells them apart by the identifier
    // from the constructor. The effect takes text and page from the key, so what is requested
    // matches what the runner tracks.
    categories_.handle(*this, action, state, [&](const auto& key) {
        return LoadCategoriesEffect{token, key.parameters, key.page, perPage, SearchCategoriesFlow::id()};
    });
    plugins_.handle(*this, action, state, [&](const auto& key) {
        return LoadPluginsEffect{token, key.parameters, key.page, perPage, SearchPluginsFlow::id()};
    });
}

}  // namespace tessaloom
