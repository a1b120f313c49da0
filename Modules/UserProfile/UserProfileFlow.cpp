/*
 * Keeps which profile request is under way: LoadUserInfo and DeleteUser set it; Logout, UpdateUser
 * and a matching Error clear it. One value is held, so a DeleteUser during a load replaces
 * loadUser.
 */
#include "Modules/UserProfile/UserProfileFlow.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Unaflow/actions/Error.h"

namespace tessaloom {

void UserProfileFlow::reduce(const unaflow::AnyAction& action) {
    if (action.is<Actions::DeleteUser>()) {
        value = Value::deleteUser;
    } else if (action.is<Actions::Logout>()) {
        value = Value::none;
    } else if (action.is<Actions::LoadUserInfo>()) {
        value = Value::loadUser;
    } else if (action.is<Actions::UpdateUser>()) {
        value = Value::none;
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // A failure with another id leaves the value as it is.
        if (error->id == id()) value = Value::none;
    }
}

std::string UserProfileFlow::description() const {
    switch (value) {
        case Value::none:
            return "none";
        case Value::loadUser:
            return "loadUser";
        case Value::deleteUser:
            return "deleteUser";
    }
    return "none";
}

}  // namespace tessaloom
