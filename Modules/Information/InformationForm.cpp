/*
 * Applies one action to the information screen's form: the paginator sees it first, then at most
 * one of the error, alert and reset branches. An error or alert carrying another screen's
 * identifier leaves the alert as it was.
 */
#include "Modules/Information/InformationForm.h"

#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void InformationForm::reduce(const unaflow::AnyAction& action) {
    // Runs ahead of the branches so that a reset, which replaces the whole form, has the last word
    // over the paginator.
    unaflow::reducePart(paginator, action);
    const auto screenId = InformationFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == screenId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == screenId) alert = update->status;
    } else if (action.is<unaflow::Actions::ResetForm<InformationForm>>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
