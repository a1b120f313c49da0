/*
 * Holds the name sent with a name change until an action ends it, and describes that state without
 * showing the name.
 */
#include "Modules/EditName/EditNameFlow.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Models/User.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

void EditNameFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* request = action.as<Actions::UpdateUserName>()) {
        update = Updating{request->name};
    } else if (const auto* updated = action.as<unaflow::Actions::DidUpdateItem<User>>()) {
        // The same action type can report a user updated for another reason. Only one carrying
        // this flow's id ends the update; a missing id or a different one leaves it running.
        if (updated->id && *updated->id == id()) update.reset();
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == id()) update.reset();
    } else if (action.is<Actions::Logout>()) {
        update.reset();
    }
}

std::string EditNameFlow::description() const {
    if (!update) return "none";
    return unaflow::RecordDescription("updating").secret("name").str();  // the user's own name
}

}  // namespace tessaloom
