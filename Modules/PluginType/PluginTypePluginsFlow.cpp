/*
 * Advances the plugin list's loading state with pageFlowAfter, which gets this flow's own id.
 */
#include "Modules/PluginType/PluginTypePluginsFlow.h"

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

void PluginTypePluginsFlow::reduce(const unaflow::AnyAction& action) {
    value = unaflow::pageFlowAfter<Plugin>(value, action, unaflow::AnyHashable(id()));
}

}  // namespace tessaloom
