#pragma once

#include "Modules/Root/StandInMiddleware.h"

namespace tessaloom {

// STAND-IN until the feature that changes the e-mail address is built here: registered at start-up under
// this name, it ignores every action.
class EditEmailMiddleware final : public StandInMiddleware {
public:
    using StandInMiddleware::StandInMiddleware;
};

}  // namespace tessaloom
