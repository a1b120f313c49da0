#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether a sign-in request is on its way. Actions::SignIn starts it (again while loading changes
// nothing); the signed-in user or an error for this flow ends it. Its identifier ("SignInFlow")
// addresses the sign-in screen's errors and alerts.
struct SignInFlow : unaflow::IdentifiableFlow<SignInFlow> {
    enum class Value { none, loading };

    Value value = Value::none;

    static SignInFlow initial() { return {}; }
    static SignInFlow loading() { return SignInFlow{{}, Value::loading}; }

    bool isLoading() const { return value == Value::loading; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SignInFlow&, const SignInFlow&) = default;
};

}  // namespace tessaloom
