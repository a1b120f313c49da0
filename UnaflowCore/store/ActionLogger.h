#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UnaflowCore/store/ActionDescriptor.h"
#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/LoggingAction.h"

namespace unaflow {

// A destination for reduced actions. The store decides, with the logger's filters, which actions
// reach it (any filter including the action is enough), makes the text with the logger's
// descriptor, and calls log() with both. Every logger of a store is called on the store's one
// logging queue, in reduction order (a group's members one by one), after the action was reduced and
// never under the store's lock; so log() may write to a slow destination.
class ActionLogger {
public:
    virtual ~ActionLogger() = default;

    virtual std::vector<std::shared_ptr<const ActionFilter>> actionFilters() const = 0;
    virtual std::shared_ptr<const ActionDescriptor> actionDescriptor() const = 0;
    virtual void log(const LoggingAction& action, const std::string& description) = 0;
};

}  // namespace unaflow
