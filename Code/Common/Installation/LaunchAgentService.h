#pragma once

#include <unordered_map>

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

// The install manifest and the clean-up agent's registration, which together let installed plugins
// disappear with the application. Start-up, AllPlugins and the download middleware call it; none of
// the operations throws.
class LaunchAgentService {
public:
    virtual ~LaunchAgentService() = default;

    virtual void writeManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) = 0;
    virtual void removeManifest() = 0;
    virtual void installAgentIfNeeded() = 0;
    virtual void uninstallAgent() = 0;
};

}  // namespace tessaloom
