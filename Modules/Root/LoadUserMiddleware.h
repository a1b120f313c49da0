#pragma once

#include "Modules/Root/StandInMiddleware.h"

namespace tessaloom {

// STAND-IN until the feature that loads the signed-in user's details is built here: registered at start-up under
// this name, it ignores every action.
class LoadUserMiddleware final : public StandInMiddleware {
public:
    using StandInMiddleware::StandInMiddleware;
};

}  // namespace tessaloom
