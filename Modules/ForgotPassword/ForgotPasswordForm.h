#pragma once

#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// STAND-IN: no state yet. The password-reset screen is built in this header and
// replaces this placeholder, which only keeps its member's place in AppState.
struct ForgotPasswordForm {
    static ForgotPasswordForm initial() { return {}; }
    void reduce(const unaflow::AnyAction&) {}

    friend bool operator==(const ForgotPasswordForm&, const ForgotPasswordForm&) = default;
};

}  // namespace tessaloom
