/*
 * Applies the shared item reduction to sections; its result is ignored because no other action
 * matters here.
 */
#include "Code/Common/Entities/AllSections.h"

#include "Code/Common/Entities/EntityReduction.h"

namespace tessaloom {

void AllSections::reduce(const unaflow::AnyAction& action) { detail::reduceReplacingItems<Section>(byId, action); }

}  // namespace tessaloom
