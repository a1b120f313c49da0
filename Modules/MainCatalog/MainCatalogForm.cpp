/*
 * Folds an action into the catalog's paginator and then into at most one of alert, route or whole
 * form. Errors and alert updates are matched by MainCatalogFlow's identifier; nextPage combines
 * the paginator with the separately held flow.
 */
#include "Modules/MainCatalog/MainCatalogForm.h"

#include "Code/Common/Actions/NavigationActions.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void MainCatalogForm::reduce(const unaflow::AnyAction& action) {
    // Stays outside the chain below, so the paginator also sees actions that a branch handles; a
    // reset then replaces its result too.
    unaflow::reducePart(paginator, action);
    const auto catalogId = MainCatalogFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == catalogId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == catalogId) alert = update->status;
    } else if (action.is<unaflow::Actions::ResetForm<MainCatalogForm>>()) {
        *this = initial();
    } else if (const auto* routing = action.as<Actions::UpdateMainCatalogRouting>()) {
        presentRoute = routing->presentRoute;
    } else if (const auto* link = action.as<Actions::OpenPluginDetailsFromDeepLink>()) {
        presentRoute = MainCatalogRouting::Route::pluginDetails(link->id);
    }
}

std::optional<int> MainCatalogForm::nextPage(const MainCatalogFlow& flow) const {
    return unaflow::nextPage(paginator, flow.value);
}

}  // namespace tessaloom
