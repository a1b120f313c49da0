/*
 * Turns password actions into the state of a single change: a request fills `update`, and a
 * success, an error carrying this flow's identifier or a sign-out empties it.
 */
#include "Modules/EditPassword/EditPasswordFlow.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

void EditPasswordFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* request = action.as<Actions::UpdateUserPassword>()) {
        update = Updating{request->currentPassword, request->newPassword, request->confirmPassword};
    } else if (action.is<Actions::DidUpdateUserPassword>()) {
        update.reset();
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // An error with another identifier also ends in this branch but changes nothing, so a
        // failure elsewhere does not make a running change look finished.
        if (error->id == id()) update.reset();
    } else if (action.is<Actions::Logout>()) {
        update.reset();
    }
}

std::string EditPasswordFlow::description() const {
    if (!update) return "none";
    // The labels hold no "password", so they are marked secret by hand.
    return unaflow::RecordDescription("updating").secret("current").secret("new").secret("confirmation").str();
}

}  // namespace tessaloom
