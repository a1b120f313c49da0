/*
 * Returns the flow to none on an error carrying its own id; other actions change nothing.
 */
#include "Modules/PreviewDetails/PreviewDetailsFlow.h"

#include "Unaflow/actions/Error.h"

namespace tessaloom {

void PreviewDetailsFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == id()) value = Value::none;
    }
}

}  // namespace tessaloom
