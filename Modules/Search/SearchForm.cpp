/*
 * Applies each action to the search state in two passes: both paginators see it first, then at
 * most one branch of the chain below changes the query, the alert or the whole form. The paging
 * methods combine a paginator with its list's flow to find the page to ask for next.
 */
#include "Modules/Search/SearchForm.h"

#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/Root/RootForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void SearchForm::reduce(const unaflow::AnyAction& action) {
    unaflow::reducePart(paginatorPlugins, action);
    unaflow::reducePart(paginatorCategories, action);
    const auto pluginsId = SearchPluginsFlow::id();
    if (const auto* update = action.as<Actions::UpdateSearchQuery>()) {
        if (update->id == unaflow::AnyHashable(std::string(RootForm::searchFormId))) query = update->value;
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // Both lists write to the same alert, so when both fail the later error replaces the
        // earlier one.
        if (error->id == pluginsId || error->id == SearchCategoriesFlow::id()) {
            alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
        }
    } else if (const auto* status = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        // A status addressed to the category list is not taken in here.
        if (status->id == pluginsId) alert = status->status;
    } else if (action.is<unaflow::Actions::ResetForm<SearchForm>>()) {
        *this = initial();
    }
}

std::optional<int> SearchForm::nextPluginsPage(const SearchPluginsFlow& flow) const {
    return unaflow::nextPage(paginatorPlugins, flow.value);
}

std::optional<int> SearchForm::nextCategoriesPage(const SearchCategoriesFlow& flow) const {
    return unaflow::nextPage(paginatorCategories, flow.value);
}

}  // namespace tessaloom
