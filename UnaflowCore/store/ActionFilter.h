#pragma once

#include <memory>

#include "UnaflowCore/store/LoggingAction.h"

namespace unaflow {

// Decides whether a logger logs an action. A logger logs an action when any one of its filters
// includes it (a logger without filters logs nothing). Filters are called on the store's logging
// queue, never under the store's lock; they must be thread-safe and quick.
class ActionFilter {
public:
    virtual ~ActionFilter() = default;
    virtual bool include(const LoggingAction& action) const = 0;

    // Includes every action except those declared `loggedOnlyWhenVerbose` (frequent progress reports).
    static std::shared_ptr<const ActionFilter> defaultFilter();
    // Includes every action.
    static std::shared_ptr<const ActionFilter> verbose();
};

}  // namespace unaflow
