#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The profile screen's alert: a failed reload or deletion addressed to UserProfileFlow, the delete
// confirmation the screen writes, and its dismissal. Actions::ResetForm<UserProfileForm> gives a
// fresh form.
struct UserProfileForm {
    unaflow::AlertBuilder::AlertStatus alert;

    static UserProfileForm initial() { return {}; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const UserProfileForm&, const UserProfileForm&) = default;
};

}  // namespace tessaloom
