#pragma once

#include <string>

#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

// What every failed generation dispatches, as one group in this order: the error for the generation
// screen's alert (GenerateCaptionsFlow), then the progress back to none. A failure without a text of
// its own gets the generic text: an alert without words would leave the user guessing.
unaflow::ActionGroup generationFailure(const std::string& text);

}  // namespace tessaloom
