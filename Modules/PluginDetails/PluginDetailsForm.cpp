/*
 * Folds actions into the plugin page's state. The paginator sees each action first, then at most
 * one branch changes the alert, the plugin or the recommendations. Errors, alert updates and
 * loaded plugins count only under the page's flow identifier, so those of other screens pass by.
 */
#include "Modules/PluginDetails/PluginDetailsForm.h"

#include "Code/Common/Actions/PluginActions.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void PluginDetailsForm::reduce(const unaflow::AnyAction& action) {
    unaflow::reducePart(paginator, action);
    const auto pageId = PluginDetailsFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == pageId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == pageId) alert = update->status;
    } else if (const auto* load = action.as<Actions::LoadPluginDetails>()) {
        // Another plugin's recommendations never show on this one's page, even when its own fail to come.
        if (plugin != load->id) recommendations.clear();
        // Asking again for the same plugin keeps the recommendations already on show.
        plugin = load->id;
    } else if (const auto* loaded = action.as<unaflow::Actions::DidLoadItems<Plugin>>()) {
        if (loaded->id == pageId) {
            // A new answer replaces the list and does not add to it. Only the identifiers are
            // kept, in the order they came.
            recommendations.clear();
            recommendations.reserve(loaded->items.size());
            for (const Plugin& recommended : loaded->items) recommendations.push_back(recommended.id);
        }
    } else if (action.is<unaflow::Actions::ResetForm<PluginDetailsForm>>()) {
        *this = initial();
    }
}

std::optional<int> PluginDetailsForm::nextPage(const PluginDetailsFlow& flow) const {
    // The flow tells only whether a load is running, so the paginator supplies the page number:
    // with a load running on page 2, this makes loading(2).
    const auto pageFlow = flow.isNone() ? unaflow::PageFlow::none() : unaflow::PageFlow::loading(paginator.page().pageNumber());
    return unaflow::nextPage(paginator, pageFlow);
}

}  // namespace tessaloom
