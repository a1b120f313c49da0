/*
 * Applies actions to the category page's form and works out which page to request next. Errors and
 * alert statuses count only when they carry the page's identifier.
 */
#include "Modules/CategoryDetails/CategoryDetailsForm.h"

#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void CategoryDetailsForm::reduce(const unaflow::AnyAction& action) {
    // The paginator takes every action first; a reset then overwrites the whole form, including
    // the paginator, category, sort order and pushed route.
    unaflow::reducePart(paginator, action);
    const auto pageId = CategoryDetailsFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == pageId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == pageId) alert = update->status;
    } else if (action.is<unaflow::Actions::ResetForm<CategoryDetailsForm>>()) {
        *this = initial();
    }
}

std::optional<int> CategoryDetailsForm::nextPage(const CategoryDetailsFlow& flow) const {
    return unaflow::nextPage(paginator, flow.value);
}

}  // namespace tessaloom
