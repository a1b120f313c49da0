/*
 * Clears a loading value once an unaflow error names this flow's id, ignoring other errors.
 */
#include "Modules/HeaderBar/HeaderBarFlow.h"

#include "Unaflow/actions/Error.h"

namespace tessaloom {

void HeaderBarFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* error = action.as<unaflow::Actions::Error>(); error && error->id == id()) value = Value::none;
}

}  // namespace tessaloom
