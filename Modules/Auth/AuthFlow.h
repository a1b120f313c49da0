#pragma once

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The auth switcher's flow ("AuthFlow"). Nothing starts it today; an error addressed to it ends it.
struct AuthFlow : unaflow::IdentifiableFlow<AuthFlow> {
    enum class Value { none, loading };

    Value value = Value::none;

    static AuthFlow initial() { return {}; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const AuthFlow&, const AuthFlow&) = default;
};

}  // namespace tessaloom
