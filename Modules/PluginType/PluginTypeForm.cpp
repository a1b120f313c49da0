/*
 * Carries the plugin type screen's form through each action and answers which page its lists need
 * next. Both paginators take the action first, then at most one of the error, alert and reset
 * branches applies. A reset replaces the whole form, so the type and the order fall back to their
 * defaults too.
 */
#include "Modules/PluginType/PluginTypeForm.h"

#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/paginator/PagedRequests.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void PluginTypeForm::reduce(const unaflow::AnyAction& action) {
    unaflow::reducePart(paginatorPlugins, action);
    unaflow::reducePart(paginatorCategories, action);
    const auto pluginsId = PluginTypePluginsFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // An error under another identifier leaves the alert as it was.
        if (error->id == pluginsId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == pluginsId) alert = update->status;
    } else if (action.is<unaflow::Actions::ResetForm<PluginTypeForm>>()) {
        *this = initial();
    }
}

// The paginator and the flow must belong to the same list, since the rule weighs them together.
std::optional<int> PluginTypeForm::nextPluginsPage(const PluginTypePluginsFlow& flow) const {
    return unaflow::nextPage(paginatorPlugins, flow.value);
}

std::optional<int> PluginTypeForm::nextCategoriesPage(const PluginTypeCategoriesFlow& flow) const {
    return unaflow::nextPage(paginatorCategories, flow.value);
}

}  // namespace tessaloom
