#pragma once

#include <string>

#include "UnaflowCore/store/ActionDescriptor.h"
#include "UnaflowCore/store/PersonalDataRedaction.h"

namespace unaflow {

// The standard descriptor: the action's own description (AnyAction::description), in which password,
// token, e-mail and name fields print as <redacted> and an action without a description prints its
// type name; e-mail addresses and paths under the user's home folder anywhere in it are redacted too
// (redactPersonalData).
class StringDescribingActionDescriptor final : public ActionDescriptor {
public:
    StringDescribingActionDescriptor() = default;
    std::string description(const LoggingAction& action) const override { return redactPersonalData(action.value.description()); }
};

}  // namespace unaflow
