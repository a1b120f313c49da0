#pragma once

#include <iostream>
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

// Says what it would do, one line per call, and touches nothing: wired until the installer's own
// service exists, so that sign-out and downloads already run their whole sequence.
class LoggingLaunchAgentService final : public LaunchAgentService {
public:
    void writeManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) override {
        std::cout << "LaunchAgentService: write the manifest of " << plugins.size() << " plugins (not built yet)"
                  << std::endl;
    }
    void removeManifest() override { std::cout << "LaunchAgentService: remove the manifest (not built yet)" << std::endl; }
    void installAgentIfNeeded() override {
        std::cout << "LaunchAgentService: install the clean-up agent (not built yet)" << std::endl;
    }
    void uninstallAgent() override {
        std::cout << "LaunchAgentService: uninstall the clean-up agent (not built yet)" << std::endl;
    }
};

}  // namespace tessaloom
