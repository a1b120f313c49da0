/*
 * Moves the flow between none and loading; ForgotPasswordMiddleware reads the loading value to
 * start its request, and success or failure ends it.
 */
#include "Modules/ForgotPassword/ForgotPasswordFlow.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Unaflow/actions/Error.h"

namespace tessaloom {

void ForgotPasswordFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // An error addressed to another flow leaves a running request's loading state as it is.
        if (error->id == id()) value = Value::none;
    } else if (action.is<Actions::SendForgotPassword>()) {
        value = Value::loading;
    } else if (action.is<Actions::DidResetPassword>()) {
        value = Value::none;
    }
}

}  // namespace tessaloom
