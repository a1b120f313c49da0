/*
 * Compares an error's type-erased id with this flow's own, so errors addressed elsewhere leave the
 * value unchanged.
 */
#include "Modules/Root/RootFlow.h"

#include "Unaflow/actions/Error.h"

namespace tessaloom {

void RootFlow::reduce(const unaflow::AnyAction& action) {
    if (const auto* error = action.as<unaflow::Actions::Error>(); error && error->id == unaflow::AnyHashable(id())) {
        value = Case::none;
    }
}

}  // namespace tessaloom
