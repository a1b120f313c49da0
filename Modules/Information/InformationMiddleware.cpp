/*
 * Turns a page request into a backend call and its outcome into an action. reduce() passes the
 * action to the page runner with a factory that builds the effect for the page, and the effect's
 * upstream() maps records to one action and an exception to another. Both carry the identifier the
 * effect was given, which is how the form and the flow recognise them.
 */
#include "Modules/Information/InformationMiddleware.h"

#include <string>
#include <utility>

#include "API/clients/SettingsAPIClient.h"
#include "Code/Common/Catalog/SettingsLink.h"
#include "Modules/Information/InformationFlow.h"
#include "Modules/Information/InformationForm.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream InformationMiddleware::LoadSettingsLinksEffect::upstream() const {
    // Each callback takes its own copy of errorId, because they run after this method has returned
    // and must not depend on the effect still existing.
    return unaflow::eraseToEffectable(
        api::SettingsAPIClient::loadlinksPublisher(token, page, perPage),
        [errorId = errorId](const std::vector<api::SettingsLinkStorable>& records) {
            std::vector<SettingsLink> links;
            links.reserve(records.size());
            // Appending in record order is what keeps the backend's order in the loaded items.
            for (const auto& record : records) links.push_back(SettingsLink::fromStorable(record));
            return unaflow::ActionGroup{unaflow::Actions::DidLoadItems<SettingsLink>(std::move(links), errorId, true)};
        },
        [errorId = errorId](const std::exception_ptr& error) {
            return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
        });
}

// The runner gets two readers of the state: the first yields the list's parameters, an empty type
// whose values all compare equal, and the second yields the page now loading, or nothing when
// idle. With equal parameters, the page is what tells one request from another.
InformationMiddleware::InformationMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                             std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      pages_(InformationFlow::id(), Cancelation::loadSettingsLinks, 1, [](const AppState&) { return NoParameters{}; },
             [](const AppState& state) -> std::optional<int> { return state.informationFlow.loadingPage(); }) {}

std::vector<std::type_index> InformationMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage>();
}

void InformationMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    // The token is read when the action arrives, so a request uses the user of that moment; an
    // absent token becomes an empty string.
    const std::string token = state.userForm.user().token.value_or("");
    pages_.handle(*this, action, state, [&](const auto& key) {
        return LoadSettingsLinksEffect{token, key.page, perPage, InformationFlow::id()};
    });
}

}  // namespace tessaloom
