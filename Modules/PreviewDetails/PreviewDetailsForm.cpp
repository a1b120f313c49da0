/*
 * Keeps the page's alert in step with the errors and alert updates that carry the page flow's id.
 * A newer one replaces the alert already held. The reset is matched by its form type, so it needs
 * no id.
 */
#include "Modules/PreviewDetails/PreviewDetailsForm.h"

#include "Modules/PreviewDetails/PreviewDetailsFlow.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {

void PreviewDetailsForm::reduce(const unaflow::AnyAction& action) {
    const auto pageId = PreviewDetailsFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == pageId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == pageId) alert = update->status;
    } else if (action.is<unaflow::Actions::ResetForm<PreviewDetailsForm>>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
