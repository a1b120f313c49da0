#pragma once

#include <string>

#include "UnaflowCore/store/ActionDescriptor.h"

namespace unaflow {

// The standard descriptor: the action's own description (AnyAction::description), in which password
// and token fields print as <redacted> and an action without a description prints its type name.
class StringDescribingActionDescriptor final : public ActionDescriptor {
public:
    StringDescribingActionDescriptor() = default;
    std::string description(const LoggingAction& action) const override { return action.value.description(); }
};

}  // namespace unaflow
