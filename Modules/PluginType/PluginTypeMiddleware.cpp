/*
 * Loads the plugin type screen's two lists page by page. A LoadPage action reaches reduce(), which
 * offers it to one handler per list; a handler that needs a request gets an effect built from its
 * key and the form. The effect calls the API client and turns the answer into actions that carry
 * the list's identifier, which is how the form tells the lists apart. The two static functions
 * build the action groups for opening the screen and for changing the order, and both depend on
 * the order of their actions.
 */
#include "Modules/PluginType/PluginTypeMiddleware.h"

#include <utility>

#include "API/clients/CategoriesAPIClient.h"
#include "API/clients/PluginsAPIClient.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/PluginType/PluginTypeCategoriesFlow.h"
#include "Modules/PluginType/PluginTypeForm.h"
#include "Modules/PluginType/PluginTypePluginsFlow.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

namespace {

// The entities go out twice: nested under the plugin type, and as the loaded items of the list
// named by errorId. Braces evaluate left to right, so the first action is built before the second
// moves the entities away.
template <class Entity>
unaflow::ActionGroup pluginTypePageLoaded(std::vector<Entity> entities, PluginType type, const unaflow::AnyHashable& errorId) {
    return unaflow::ActionGroup{unaflow::Actions::DidLoadNestedItems<PluginType, Entity>(type, entities, true),
                                unaflow::Actions::DidLoadItems<Entity>(std::move(entities), errorId, true)};
}

// The identifier decides what the failure does: the form raises its alert for the plugin list's
// identifier and not for the category list's.
unaflow::Actions::Error pluginTypePageFailed(const std::exception_ptr& error, const unaflow::AnyHashable& errorId) {
    return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
}

// The identifiers recorded for the type, in the order they were inserted, or an empty list for a
// type with no record. Item has to be named by the caller, as it cannot be deduced from Item::Id.
template <class Item>
std::vector<typename Item::Id> recordedOfType(const std::unordered_map<PluginType, tsl::ordered_set<typename Item::Id>>& byType,
                                              PluginType type) {
    const auto found = byType.find(type);
    if (found == byType.end()) return {};
    return {found->second.begin(), found->second.end()};
}

// The page number while the paginator is loading, none when it is idle: a paginator loading page 3
// gives 3.
template <class Paginator>
std::optional<int> pluginTypeLoadingPage(const Paginator& paginator) {
    if (!paginator.isLoading()) return std::nullopt;
    return paginator.page().pageNumber();
}

}  // namespace

unaflow::EffectStream PluginTypeMiddleware::LoadCategoriesEffect::upstream() const {
    return unaflow::eraseToEffectable(
        api::CategoriesAPIClient::loadCategoriesPublisher(token, std::string(rawValue(sortBy)), std::string(rawValue(type)), "",
                                                          page, perPage),
        [errorId = errorId, type = type](const std::vector<api::CategoryStorable>& records) {
            // The type is the one captured with the request, so an answer that arrives after the
            // form has moved to another type is still filed under the type it was asked for.
            std::vector<Category> categories;
            categories.reserve(records.size());
            for (const auto& record : records) categories.push_back(Category::fromStorable(record));
            return pluginTypePageLoaded(std::move(categories), type, errorId);
        },
        [errorId = errorId](const std::exception_ptr& error) { return pluginTypePageFailed(error, errorId); });
}

// Works as the category effect does. The callbacks copy the identifier and the type instead of
// holding the effect, so they do not depend on its lifetime.
unaflow::EffectStream PluginTypeMiddleware::LoadPluginsEffect::upstream() const {
    return unaflow::eraseToEffectable(
        api::PluginsAPIClient::loadPluginsPublisher(token, std::string(rawValue(sortBy)), std::string(rawValue(type)), "", page,
                                                    perPage),
        [errorId = errorId, type = type](const std::vector<api::PluginStorable>& records) {
            return pluginTypePageLoaded(std::vector<Plugin>(records.begin(), records.end()), type, errorId);
        },
        [errorId = errorId](const std::exception_ptr& error) { return pluginTypePageFailed(error, errorId); });
}

// The category handler is keyed by the type alone, the plugin handler by the type and the order,
// so a new order changes the parameters of the plugin list only. Each also reads from the state
// which page its paginator is loading.
PluginTypeMiddleware::PluginTypeMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                           std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      categories_(PluginTypeCategoriesFlow::id(), Cancelation::loadCategories, 1,
                  [](const AppState& state) { return state.pluginTypeForm.type; },
                  [](const AppState& state) { return pluginTypeLoadingPage(state.pluginTypeForm.paginatorCategories); }),
      plugins_(PluginTypePluginsFlow::id(), Cancelation::loadPlugins, 1,
               [](const AppState& state) -> PluginParameters {
                   // Type first, order second: reduce() reads them back as first and second, so
                   // both places must change together.
                   return {state.pluginTypeForm.type, state.pluginTypeForm.sortBy};
               },
               [](const AppState& state) { return pluginTypeLoadingPage(state.pluginTypeForm.paginatorPlugins); }) {}

std::vector<std::type_index> PluginTypeMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage>();
}

void PluginTypeMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    // A user without a token still loads, with an empty token in the request.
    const std::string token = state.userForm.user().token.value_or("");
    const auto& form = state.pluginTypeForm;
    categories_.handle(*this, action, state, [&](const auto& key) {
        return LoadCategoriesEffect{token, form.sortBy, key.parameters, key.page, perPage, PluginTypeCategoriesFlow::id()};
    });
    plugins_.handle(*this, action, state, [&](const auto& key) {
        return LoadPluginsEffect{token, key.parameters.second, key.parameters.first, key.page, perPage, PluginTypePluginsFlow::id()};
    });
}

// The reset must come first, since it would otherwise wipe the seeded lists and put the type back
// to title. The recorded identifiers fill both lists before any answer arrives, and are read from
// the given state when the group is built. The loads come last because their requests take the
// type from the form: sent before the type update, they would ask for the default type.
unaflow::ActionGroup PluginTypeMiddleware::openingActions(const AppState& state, PluginType type) {
    return unaflow::ActionGroup{
        unaflow::Actions::ResetForm<PluginTypeForm>{},
        unaflow::Actions::SetPaginationItems<Plugin::Id>(recordedOfType<Plugin>(*state.allPlugins.byPluginType, type),
                                                         PluginTypePluginsFlow::id()),
        unaflow::Actions::SetPaginationItems<Category::Id>(recordedOfType<Category>(*state.allCategories.byPluginType, type),
                                                           PluginTypeCategoriesFlow::id()),
        unaflow::Actions::UpdateFormField(PluginTypeFormFields::type(), type),
        unaflow::Actions::LoadPage(1, PluginTypeCategoriesFlow::id()),
        unaflow::Actions::LoadPage(1, PluginTypePluginsFlow::id())};
}

// The new order is written before the load, which reads it from the form. Categories are not asked
// for again.
unaflow::ActionGroup PluginTypeMiddleware::sortChangeActions(PluginSortedType sortBy) {
    return unaflow::ActionGroup{unaflow::Actions::UpdateFormField(PluginTypeFormFields::sortBy(), sortBy),
                                unaflow::Actions::LoadPage(1, PluginTypePluginsFlow::id())};
}

}  // namespace tessaloom
