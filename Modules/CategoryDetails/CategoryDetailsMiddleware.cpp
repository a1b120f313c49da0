/*
 * Turns the category page's LoadPage into a request for plugins and the answer into actions for
 * the store. The static helpers build the action groups that open a category or change its order,
 * and both end with a LoadPage that comes back through reduce(). The category and sort order are
 * taken from the form and not from the action, so the form must be updated before the request is
 * dispatched.
 */
#include "Modules/CategoryDetails/CategoryDetailsMiddleware.h"

#include <string>
#include <utility>

#include "API/clients/PluginsAPIClient.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/CategoryDetails/CategoryDetailsFlow.h"
#include "Modules/CategoryDetails/CategoryDetailsForm.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

unaflow::EffectStream CategoryDetailsMiddleware::LoadPluginsByCategoryEffect::upstream() const {
    return unaflow::eraseToEffectable(
        api::PluginsAPIClient::loadPluginsByCategoryPublisher(token, category.value, std::string(rawValue(sortedType)), page,
                                                              perPage, itemsLimit),
        [errorId = errorId, category = category](const std::vector<api::PluginStorable>& records) {
            std::vector<Plugin> plugins;
            plugins.reserve(records.size());
            for (const auto& record : records) plugins.emplace_back(record);
            // The elements of a braced list are evaluated left to right, so the first action reads
            // the plugins while they are intact and only the last one may move them.
            return unaflow::ActionGroup{unaflow::Actions::DidLoadNestedItems<Category::Id, Plugin>(category, plugins, true),
                                        unaflow::Actions::DidLoadItems<Plugin>(std::move(plugins), errorId, true)};
        },
        [errorId = errorId](const std::exception_ptr& error) {
            // The error carries the page's identifier, which is what lets the form recognise it
            // and show its alert.
            return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
        });
}

CategoryDetailsMiddleware::CategoryDetailsMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                                     std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      pages_(CategoryDetailsFlow::id(), Cancelation::loadPluginsByCategory, 1,
             [](const AppState& state) -> Parameters {
                 // These two values, together with the page number, identify a request.
                 return {state.categoryDetailsForm.id, state.categoryDetailsForm.sortedType};
             },
             [](const AppState& state) -> std::optional<int> {
                 const auto& paginator = state.categoryDetailsForm.paginator;
                 // A page counts as awaited only while the paginator is loading; otherwise there
                 // is none to report.
                 if (!paginator.isLoading()) return std::nullopt;
                 return paginator.page().pageNumber();
             }) {}

std::vector<std::type_index> CategoryDetailsMiddleware::actionTypes() const {
    // LoadPage is shared by other paginated lists, so this filter is by type only and reduce()
    // compares the identifier.
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage>();
}

void CategoryDetailsMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    const auto* load = action.as<unaflow::Actions::LoadPage>();
    if (load == nullptr || load->id != CategoryDetailsFlow::id()) return;
    // This check must come before the request is built, because the effect below dereferences the
    // optional category. If the store is already gone, the error is dropped and still nothing is
    // requested.
    if (!state.categoryDetailsForm.id) {
        if (const auto store = this->store()) {
            store->dispatch(unaflow::AnyAction(
                unaflow::Actions::Error(std::string("There is no category id"), CategoryDetailsFlow::id())));
        }
        return;
    }
    const std::string token = state.userForm.user().token.value_or("");
    // The lambda borrows the token by reference, so it is usable only until reduce() returns; the
    // effect it builds has its own string.
    pages_.handle(*this, action, state, [&](const auto& key) {
        return LoadPluginsByCategoryEffect{*key.parameters.first, key.parameters.second, token, key.page, perPage,
                                           itemsLimit, CategoryDetailsFlow::id()};
    });
}

unaflow::ActionGroup CategoryDetailsMiddleware::openingActions(const AppState& state, Category::Id category) {
    std::vector<Plugin::Id> recorded;
    const auto& byCategory = *state.allPlugins.byCategoryId;
    // A category with nothing recorded still yields an empty list to dispatch.
    if (const auto found = byCategory.find(category); found != byCategory.end()) {
        recorded.assign(found->second.begin(), found->second.end());
    }
    // The order matters: if LoadPage came before the category on a fresh form, reduce() would find
    // no category and report an error, and on a used form it would request the previous category's
    // plugins.
    return unaflow::ActionGroup{
        unaflow::Actions::SetPaginationItems<Plugin::Id>(std::move(recorded), CategoryDetailsFlow::id()),
        unaflow::Actions::UpdateFormField(CategoryDetailsFormFields::id(), std::optional<Category::Id>(category)),
        unaflow::Actions::LoadPage(1, CategoryDetailsFlow::id())};
}

unaflow::ActionGroup CategoryDetailsMiddleware::sortChangeActions(PluginSortedType sortedType) {
    // The new order has to reach the form first; going from newest to another order with LoadPage
    // in front would request page 1 by newest again.
    return unaflow::ActionGroup{unaflow::Actions::UpdateFormField(CategoryDetailsFormFields::sortedType(), sortedType),
                                unaflow::Actions::LoadPage(1, CategoryDetailsFlow::id())};
}

}  // namespace tessaloom
