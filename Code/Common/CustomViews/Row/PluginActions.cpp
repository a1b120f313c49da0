/*
 * Gives each card action a short text, with the plugin type in brackets for pluginType.
 */
#include "Code/Common/CustomViews/Row/PluginActions.h"

namespace tessaloom {

std::string PluginActions::description() const {
    switch (kind) {
    case Case::pluginType: return "pluginType(" + std::string(rawValue(type)) + ")";
    case Case::openDetails: return "openDetails";
    case Case::install: return "install";
    case Case::switchStatus: return "switchStatus";
    case Case::deletePlugin: return "deletePlugin";
    case Case::openFCP: return "openFCP";
    }
    // Reached only when kind holds a value outside the enumeration.
    return "openDetails";
}

}  // namespace tessaloom
