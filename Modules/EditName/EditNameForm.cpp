/*
 * Records how a name change ended: a user update addressed to EditNameFlow sets isSuccess, and a
 * failure goes to the alert through the shared account handling.
 */
#include "Modules/EditName/EditNameForm.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Models/User.h"
#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/EditName/EditNameFlow.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void EditNameForm::reduce(const unaflow::AnyAction& action) {
    if (const auto* updated = action.as<unaflow::Actions::DidUpdateItem<User>>()) {
        // An update without an id, or with another one, changes nothing here, so reloading the
        // user does not close the sheet.
        if (updated->id && *updated->id == EditNameFlow::id()) isSuccess = true;
    } else if (reduceAccountAlert(alert, action, EditNameFlow::id())) {
        return;
    } else if (action.is<unaflow::Actions::ResetForm<EditNameForm>>() || action.is<Actions::Logout>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
