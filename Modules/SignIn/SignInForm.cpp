/*
 * Reduces the sign-in form; one action takes at most one branch, so an action handled as an alert
 * never reaches the reset.
 */
#include "Modules/SignIn/SignInForm.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/SignIn/SignInFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void SignInForm::reduce(const unaflow::AnyAction& action) {
    if (action.is<Actions::SetUserSignedIn>()) {
        // Assigning initial() here would drop the alert as well.
        email.clear();
        password.clear();
    } else if (reduceAccountAlert(alert, action, SignInFlow::id())) {
        return;
    } else if (action.is<unaflow::Actions::ResetForm<SignInForm>>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
