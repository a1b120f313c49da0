/*
 * Advances the plugin list's loading state by passing each action to the shared paging rule.
 */
#include "Modules/Search/SearchPluginsFlow.h"

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

void SearchPluginsFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<Plugin>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
