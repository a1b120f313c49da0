#pragma once

#include <memory>

#include "UnaflowCore/store/ActionFilter.h"

namespace unaflow {

// Includes no action: a logger whose only filter it is stays silent, and extra filters added beside it
// (ConsoleDebugLogger::consoleDebug(extraFilters)) decide alone what is logged.
class DebugOnlyActionFilter final : public ActionFilter {
public:
    bool include(const LoggingAction&) const override { return false; }

    static std::shared_ptr<const ActionFilter> debugOnly() { return std::make_shared<DebugOnlyActionFilter>(); }
};

}  // namespace unaflow
