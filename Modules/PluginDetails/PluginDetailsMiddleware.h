#pragma once

#include "Modules/Root/StandInMiddleware.h"

namespace tessaloom {

// STAND-IN until the feature that loads a plugin's page is built here: registered at start-up under
// this name, it ignores every action.
class PluginDetailsMiddleware final : public StandInMiddleware {
public:
    using StandInMiddleware::StandInMiddleware;
};

}  // namespace tessaloom
