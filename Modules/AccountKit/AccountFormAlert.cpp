/*
 * Updates one flow's alert from error and alert-status actions, and tells the caller whether the
 * action was taken.
 */
#include "Modules/AccountKit/AccountFormAlert.h"

#include "Unaflow/actions/Error.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {

bool reduceAccountAlert(unaflow::AlertBuilder::AlertStatus& alert, const unaflow::AnyAction& action, const Flows::Id& flowId) {
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // An error of another flow leaves this alert as it was, and false reports it as not
        // handled.
        if (error->id != flowId) return false;
        alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
        return true;
    }
    if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id != flowId) return false;
        alert = update->status;
        return true;
    }
    return false;
}

}  // namespace tessaloom
