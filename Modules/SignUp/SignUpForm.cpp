/*
 * Reduces the sign-up form: success, alert handling and reset are tried in this order, and the
 * first match ends the search.
 */
#include "Modules/SignUp/SignUpForm.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/SignUp/SignUpFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void SignUpForm::reduce(const unaflow::AnyAction& action) {
    if (action.is<Actions::UserSignedUp>()) {
        email.clear();
        password.clear();
        name.clear();
        // Replaces whatever alert was set, so an error from an earlier attempt gives way to the
        // success message.
        alert = unaflow::AlertBuilder::AlertStatus::registered(AuthForm::AlertId::successSignUp);
    } else if (reduceAccountAlert(alert, action, SignUpFlow::id())) {
        return;
    } else if (action.is<unaflow::Actions::ResetForm<SignUpForm>>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
