/*
 * Reduces actions into the sheet's alert, testing for the success first, then the shared account
 * alert handling, then a reset.
 */
#include "Modules/EditPassword/EditPasswordForm.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/EditPassword/EditPasswordFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void EditPasswordForm::reduce(const unaflow::AnyAction& action) {
    if (action.is<Actions::DidUpdateUserPassword>()) {
        alert = unaflow::AlertBuilder::AlertStatus::registered(AlertId::successEditPassword);
    } else if (reduceAccountAlert(alert, action, EditPasswordFlow::id())) {
        // When the helper returns true the reduction ends here, so the new alert is not wiped by
        // the reset below.
        return;
    } else if (action.is<unaflow::Actions::ResetForm<EditPasswordForm>>() || action.is<Actions::Logout>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
