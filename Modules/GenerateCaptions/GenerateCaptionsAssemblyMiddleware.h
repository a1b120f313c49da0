#pragma once

#include "Modules/Root/StandInMiddleware.h"

namespace tessaloom {

// STAND-IN until the feature that runs remote transcription is built here: registered at start-up under
// this name, it ignores every action.
class GenerateCaptionsAssemblyMiddleware final : public StandInMiddleware {
public:
    using StandInMiddleware::StandInMiddleware;
};

}  // namespace tessaloom
