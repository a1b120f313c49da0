/*
 * Empties the address and picks the alert as the outcome of a reset request arrives, and leaves
 * errors and alert updates for the flow to the shared account reducer.
 */
#include "Modules/ForgotPassword/ForgotPasswordForm.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/ForgotPassword/ForgotPasswordFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void ForgotPasswordForm::reduce(const unaflow::AnyAction& action) {
    if (action.is<Actions::DidResetPassword>()) {
        email.clear();
        // The text and the button come from the builder that ForgotPasswordContainer registers
        // under this identifier when it loads.
        alert = unaflow::AlertBuilder::AlertStatus::registered(AuthForm::AlertId::successForgot);
    } else if (reduceAccountAlert(alert, action, ForgotPasswordFlow::id())) {
        return;
    } else if (action.is<unaflow::Actions::ResetForm<ForgotPasswordForm>>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
