#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The auth switcher's own form: an alert addressed to AuthFlow. The switcher dispatches nothing, so
// only an error or alert update for "AuthFlow", or a reset, changes it.
struct AuthForm {
    // The success alerts that the sign-up and password-reset screens register when they load and
    // their forms raise when their request succeeds.
    enum class AlertId { successSignUp, successForgot };

    unaflow::AlertBuilder::AlertStatus alert;

    static AuthForm initial() { return {}; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AuthForm&, const AuthForm&) = default;
};

}  // namespace tessaloom
