#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The password-reset screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct ForgotPasswordFlow {
    static ForgotPasswordFlow initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const ForgotPasswordFlow&, const ForgotPasswordFlow&) = default;
};

}  // namespace tessaloom
