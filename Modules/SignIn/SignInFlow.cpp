/*
 * Moves the sign-in flow between none and loading as actions pass through the reducer.
 */
#include "Modules/SignIn/SignInFlow.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Unaflow/actions/Error.h"

namespace tessaloom {

void SignInFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // An error with another identifier changes nothing, so a request still loading stays so.
        if (error->id == id()) value = Value::none;
    } else if (action.is<Actions::SetUserSignedIn>()) {
        value = Value::none;
    } else if (action.is<Actions::SignIn>()) {
        value = Value::loading;
    }
}

}  // namespace tessaloom
