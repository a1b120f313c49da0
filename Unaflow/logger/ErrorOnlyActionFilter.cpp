/*
 * Decides by the type of the action's value alone.
 */
#include "Unaflow/logger/ErrorOnlyActionFilter.h"

#include "Unaflow/actions/Error.h"

namespace unaflow {

bool ErrorOnlyActionFilter::include(const LoggingAction& action) const { return action.value.is<Actions::Error>(); }

}  // namespace unaflow
