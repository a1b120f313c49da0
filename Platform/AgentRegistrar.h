#pragma once

#include <filesystem>

#include "Platform/AgentFiles.h"

namespace platform {

// Registration of the clean-up agent with the user's service manager: the launchd agent of the
// original system becomes two systemd user units here (a .service that runs the agent, a .path that
// starts it when an application location changes). Only an installed build registers; a build-tree
// or test run leaves the user's service manager alone.
class AgentRegistrar {
public:
    virtual ~AgentRegistrar() = default;

    // Whether the service manager's tool can be run at all.
    virtual bool isAvailable() const = 0;
    // Whether this process is an installed Tessaloom (see SystemdAgentRegistrar).
    virtual bool isInstalledBuild() const = 0;
    // The file the agent's --plist option names and removes when it is done.
    virtual std::filesystem::path registrationFile() const = 0;

    // Writes the registration files; false when they could not be written or the build registers
    // nothing.
    virtual bool writeRegistration(const AgentFiles& files) = 0;
    virtual bool load() = 0;
    virtual bool unload() = 0;
    // The second way to drop a registration, used when the loaded test said no or unload() failed
    // while the registration file is still there. By default unload() once more; the launchd form
    // has its own ("unload <plist>").
    virtual bool unloadFallback() { return unload(); }
    virtual bool isLoaded() = 0;
    // Deletes the registration files and tells the service manager.
    virtual void removeRegistration() = 0;
};

}  // namespace platform
