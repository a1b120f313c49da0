#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether a sign-up request is on its way. Actions::SignUp starts it (again while loading changes
// nothing); Actions::UserSignedUp or an error for this flow ends it. Its identifier ("SignUpFlow")
// addresses the sign-up screen's errors and alerts.
struct SignUpFlow : unaflow::IdentifiableFlow<SignUpFlow> {
    enum class Value { none, loading };

    Value value = Value::none;

    static SignUpFlow initial() { return {}; }

    bool isLoading() const { return value == Value::loading; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SignUpFlow&, const SignUpFlow&) = default;
};

}  // namespace tessaloom
