/*
 * Turns a LoadPage action into a sections request, and the request's outcome into one action for
 * the store. reduce takes the token from the state and gives pages_ a way to build the effect;
 * pages_ decides whether to start it, using the identifier and the two state readers passed in the
 * constructor. The effect then works from its own copied values, not from the state.
 */
#include "Modules/MainCatalog/MainCatalogMiddleware.h"

#include <optional>
#include <utility>

#include "API/clients/SectionsAPIClient.h"
#include "Code/Common/Models/Section.h"
#include "Modules/MainCatalog/MainCatalogFlow.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream MainCatalogMiddleware::LoadSectionsEffect::upstream() const {
    // Both callbacks carry their own copy of errorId, so neither needs the effect object to exist
    // when the response arrives.
    return unaflow::eraseToEffectable(
        api::SectionsAPIClient::loadSectionsPublisher(token, page, perPage, itemsLimit),
        [errorId = errorId](const std::vector<api::SectionStorable>& records) {
            std::vector<Section> sections;
            sections.reserve(records.size());
            for (const auto& record : records) sections.push_back(Section::fromStorable(record));
            return unaflow::ActionGroup{unaflow::Actions::DidLoadItems<Section>(std::move(sections), errorId, true)};
        },
        [errorId = errorId](const std::exception_ptr& error) {
            return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
        });
}

MainCatalogMiddleware::MainCatalogMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                             std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      pages_(MainCatalogFlow::id(), Cancelation::loadSections, 1, [](const AppState&) { return std::monostate{}; },
             [](const AppState& state) -> std::optional<int> {
                 const auto& paginator = state.mainCatalogForm.paginator;
                 if (!paginator.isLoading()) return std::nullopt;
                 return paginator.page().pageNumber();
             }) {}

std::vector<std::type_index> MainCatalogMiddleware::actionTypes() const {
    // A type index cannot tell whose LoadPage it is; the identifier given to pages_ narrows it to
    // the catalog.
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage>();
}

void MainCatalogMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    const std::string token = state.userForm.user().token.value_or("");
    // The builder borrows token by reference, so it can be used only until this call returns.
    pages_.handle(*this, action, state, [&](const auto& key) {
        return LoadSectionsEffect{token, key.page, perPage, itemsLimit, MainCatalogFlow::id()};
    });
}

}  // namespace tessaloom
