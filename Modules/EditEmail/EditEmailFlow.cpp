/*
 * Holds the address and password of an e-mail change from the request until an action ends it, and
 * describes that state for printing.
 */
#include "Modules/EditEmail/EditEmailFlow.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

void EditEmailFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* request = action.as<Actions::UpdateUserEmail>()) {
        update = Updating{request->email, request->password};
    } else if (action.is<Actions::DidUpdateUserEmail>()) {
        update.reset();
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // Error actions are shared between flows, so one carrying another id leaves this update
        // running.
        if (error->id == id()) update.reset();
    } else if (action.is<Actions::Logout>()) {
        update.reset();
    }
}

std::string EditEmailFlow::description() const {
    if (!update) return "none";
    // Only the label is passed for the password; its value never reaches the description.
    return unaflow::RecordDescription("updating").field("email", update->email).secret("password").str();
}

}  // namespace tessaloom
