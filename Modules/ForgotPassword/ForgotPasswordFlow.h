#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether a password-reset request is on its way. Actions::SendForgotPassword starts it (again while
// loading changes nothing); Actions::DidResetPassword or an error for this flow ends it. Its
// identifier ("ForgotPasswordFlow") addresses the screen's errors and alerts.
struct ForgotPasswordFlow : unaflow::IdentifiableFlow<ForgotPasswordFlow> {
    enum class Value { none, loading };

    Value value = Value::none;

    static ForgotPasswordFlow initial() { return {}; }

    bool isLoading() const { return value == Value::loading; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const ForgotPasswordFlow&, const ForgotPasswordFlow&) = default;
};

}  // namespace tessaloom
