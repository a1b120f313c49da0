#pragma once

#include "Modules/Root/StandInMiddleware.h"

namespace tessaloom {

// STAND-IN until the feature that asks for a password reset is built here: registered at start-up under
// this name, it ignores every action.
class ForgotPasswordMiddleware final : public StandInMiddleware {
public:
    using StandInMiddleware::StandInMiddleware;
};

}  // namespace tessaloom
