/*
 * Updates the sheet's alert from one action, the first matching branch taking it: the success,
 * then the account alert handling shared with other sheets, then the reset. The success stores
 * only an alert id, whose texts and button are registered elsewhere.
 */
#include "Modules/EditEmail/EditEmailForm.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/EditEmail/EditEmailFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void EditEmailForm::reduce(const unaflow::AnyAction& action) {
    if (action.is<Actions::DidUpdateUserEmail>()) {
        alert = unaflow::AlertBuilder::AlertStatus::registered(AlertId::successEditEmail);
    } else if (reduceAccountAlert(alert, action, EditEmailFlow::id())) {
        return;
    } else if (action.is<unaflow::Actions::ResetForm<EditEmailForm>>() || action.is<Actions::Logout>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
