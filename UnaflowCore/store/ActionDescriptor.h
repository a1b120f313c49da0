#pragma once

#include <string>

#include "UnaflowCore/store/LoggingAction.h"

namespace unaflow {

// Turns a logged action into the text a logger writes. Called on the store's logging queue, never
// under the store's lock. Whatever it returns is written as it stands, so a descriptor must not
// reveal secrets that the action's own description redacts.
class ActionDescriptor {
public:
    virtual ~ActionDescriptor() = default;
    virtual std::string description(const LoggingAction& action) const = 0;
};

}  // namespace unaflow
