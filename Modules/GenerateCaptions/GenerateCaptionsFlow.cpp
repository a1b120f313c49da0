/*
 * Ends the flow when an error carries its own identifier; nothing in this reducer sets loading.
 */
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"

#include "Unaflow/actions/Error.h"

namespace tessaloom {

void GenerateCaptionsFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == unaflow::AnyHashable(id())) value = Value::none;
    }
}

}  // namespace tessaloom
