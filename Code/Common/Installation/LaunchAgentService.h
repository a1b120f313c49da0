#pragma once

#include <unordered_map>

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

// The install manifest and the clean-up agent that deletes installed templates once the application
// is gone. Every operation runs synchronously and reports its own failures (printed, never thrown):
// callers such as the sign-out run them inside a reduction and go on regardless.
class LaunchAgentService {
public:
    virtual ~LaunchAgentService() = default;

    // Writes the manifest listing every installed path of every plugin.
    virtual void writeManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) = 0;
    // Deletes the manifest if it exists.
    virtual void removeManifest() = 0;
    // Makes sure the clean-up agent is installed, current and registered.
    virtual void installAgentIfNeeded() = 0;
    // Unregisters the clean-up agent and deletes its registration files.
    virtual void uninstallAgent() = 0;
};

}  // namespace tessaloom
