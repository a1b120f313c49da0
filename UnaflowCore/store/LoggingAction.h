#pragma once

#include "UnaflowCore/store/ActionPriority.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/SourcePos.h"

namespace unaflow {

// One reduced action as the loggers receive it: the action itself (`value`; for a group, one member),
// with the priority and the source position it was dispatched with.
struct LoggingAction {
    AnyAction value;
    ActionPriority priority = ActionPriority::Default;
    SourcePos position;
};

}  // namespace unaflow
