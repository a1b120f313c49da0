#pragma once

#include <string>

#include "Unaflow/middleware/EffectStream.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// Reloads the signed-in user for a screen that shows the outcome (the profile): one action, either
// Actions::DidLoadItem<User> for the root flow (which UserForm stores), or, through catchError, a
// group holding Actions::Logout when the backend answers 401, or Actions::Error for `errorId`.
struct UserInfoEffect {
    std::string token;
    unaflow::AnyHashable errorId;

    unaflow::EffectStream upstream() const;
};

}  // namespace tessaloom
