/*
 * Keeps track of a registration in progress, switching between loading and none as actions arrive.
 */
#include "Modules/SignUp/SignUpFlow.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Unaflow/actions/Error.h"

namespace tessaloom {

void SignUpFlow::reduce(const unaflow::AnyAction& action) {
    if (action.is<Actions::SignUp>()) {
        value = Value::loading;
    } else if (action.is<Actions::UserSignedUp>()) {
        value = Value::none;
    } else if (const auto* error = action.as<unaflow::Actions::Error>(); error && error->id == id()) {
        // Reached only for this flow's own identifier; other errors leave the value alone.
        value = Value::none;
    }
}

}  // namespace tessaloom
