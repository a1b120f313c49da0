#pragma once

#include <string>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// What the profile screen has asked the backend for. Actions::LoadUserInfo asks for a reload and
// Actions::DeleteUser for the account's deletion; a sign-out, Actions::UpdateUser or an error
// addressed to this flow ("UserProfileFlow") returns it to none. A successful reload leaves it at
// loadUser, so opening the screen again starts no second reload here (LoadUserMiddleware still
// reloads the user on the same action).
struct UserProfileFlow : unaflow::IdentifiableFlow<UserProfileFlow> {
    enum class Value { none, loadUser, deleteUser };

    Value value = Value::none;

    static UserProfileFlow initial() { return {}; }
    static UserProfileFlow of(Value value) { return UserProfileFlow{{}, value}; }

    void reduce(const unaflow::AnyAction& action);

    std::string description() const;

    friend bool operator==(const UserProfileFlow&, const UserProfileFlow&) = default;
};

}  // namespace tessaloom
