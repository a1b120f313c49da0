/*
 * Replaces the page-loading state with what the shared paging rule returns for each action.
 */
#include "Modules/CategoryDetails/CategoryDetailsFlow.h"

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

void CategoryDetailsFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<Plugin>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
