/*
 * Loads a section's items page by page and supplies the action groups that open the section page
 * or change its sort order. Both groups put their form updates before a LoadPage for page 1, which
 * reduce checks and passes to the page runner. The runner's key of section, sort order and page
 * becomes an effect, which answers with the items or an error under the flow's identifier.
 */
#include "Modules/SectionDetails/SectionDetailsMiddleware.h"

#include <string>
#include <utility>

#include "API/clients/SectionsAPIClient.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Modules/SectionDetails/SectionDetailsFlow.h"
#include "Modules/SectionDetails/SectionDetailsForm.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

unaflow::EffectStream SectionDetailsMiddleware::LoadSectionDetailsEffect::upstream() const {
    // Both handlers own a copy of errorId, so they do not depend on the effect object still
    // existing when the answer comes.
    return unaflow::eraseToEffectable(
        api::SectionsAPIClient::loadSectionDetailsPublisher(token, section.value, std::string(rawValue(sortedType)), page,
                                                            perPage, itemsLimit),
        [errorId = errorId](const std::vector<api::SectionItemStorable>& records) {
            std::vector<SectionItem> items;
            items.reserve(records.size());
            for (const auto& record : records) items.push_back(SectionItem::fromStorable(record));
            return unaflow::ActionGroup{unaflow::Actions::DidLoadItems<SectionItem>(std::move(items), errorId, true)};
        },
        [errorId = errorId](const std::exception_ptr& error) {
            return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
        });
}

SectionDetailsMiddleware::SectionDetailsMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                                   std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      pages_(SectionDetailsFlow::id(), Cancelation::loadSectionDetails, 1,
             [](const AppState& state) -> Parameters {
                 // Section and sort order form the key together, so page 1 of one section in two
                 // different orders counts as two different requests.
                 return {state.sectionDetailsForm.id, state.sectionDetailsForm.sortedType};
             },
             [](const AppState& state) -> std::optional<int> {
                 const auto& paginator = state.sectionDetailsForm.paginator;
                 // An idle paginator still has a page number, which must not pass for a running
                 // request.
                 if (!paginator.isLoading()) return std::nullopt;
                 return paginator.page().pageNumber();
             }) {}

std::vector<std::type_index> SectionDetailsMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<unaflow::Actions::LoadPage>();
}

void SectionDetailsMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    const auto* load = action.as<unaflow::Actions::LoadPage>();
    // Other lists use LoadPage too. They have to be turned away before the section check, or a
    // search's LoadPage would raise the section error whenever no section is set.
    if (load == nullptr || load->id != SectionDetailsFlow::id()) return;
    // LoadPage has already put the flow into loading, so returning silently would leave it there;
    // the error under the same identifier ends it and shows as the alert.
    if (!state.sectionDetailsForm.id) {
        // If the store is already gone, there is nobody to report to and the action is dropped.
        if (const auto store = this->store()) {
            store->dispatch(unaflow::AnyAction(
                unaflow::Actions::Error(std::string("There is no section id"), SectionDetailsFlow::id())));
        }
        return;
    }
    // A missing token is sent as empty text and does not prevent the request.
    const std::string token = state.userForm.user().token.value_or("");
    pages_.handle(*this, action, state, [&](const auto& key) {
        // The dereference relies on the identifier check above, since the first parameter is the
        // optional section read from the form.
        return LoadSectionDetailsEffect{*key.parameters.first, key.parameters.second, token, key.page, perPage,
                                        itemsLimit, SectionDetailsFlow::id()};
    });
}

// The section must be in the form before LoadPage is handled, because reduce and the runner read
// it from there. With LoadPage first, the request would be for the previous section, or end in the
// missing-section error if there was none.
unaflow::ActionGroup SectionDetailsMiddleware::openingActions(const AppState& state, Section::Id section) {
    std::vector<SectionItem> own;
    const auto& sections = *state.allSections.byId;
    // A stored section starts with the items it already carries, before page 1 has arrived. An
    // unknown one starts with an empty list and is still requested.
    if (const auto found = sections.find(section); found != sections.end()) own = found->second.items;
    return unaflow::ActionGroup{
        unaflow::Actions::SetPaginationItems<SectionItem>(std::move(own), SectionDetailsFlow::id()),
        unaflow::Actions::UpdateFormField(SectionDetailsFormFields::id(), std::optional<Section::Id>(section)),
        unaflow::Actions::LoadPage(1, SectionDetailsFlow::id())};
}

// The new order is written first because the runner reads it from the form. Loading restarts at
// page 1, since a position such as page 3 in the old order says nothing about the new one. Unlike
// openingActions, this sets no items of its own.
unaflow::ActionGroup SectionDetailsMiddleware::sortChangeActions(PluginSortedType sortedType) {
    return unaflow::ActionGroup{unaflow::Actions::UpdateFormField(SectionDetailsFormFields::sortedType(), sortedType),
                                unaflow::Actions::LoadPage(1, SectionDetailsFlow::id())};
}

}  // namespace tessaloom
