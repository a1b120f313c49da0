#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/AgentRegistrar.h"

namespace sweepwell {
class ProcessRunner;
}

namespace platform {

// The launchd registration of the original system: the property list under
// ~/Library/LaunchAgents and launchctl's argument vectors, through a ProcessRunner. Linux registers
// with SystemdAgentRegistrar; this form keeps the agent's launchd contract built and tested.
class LaunchdAgentRegistrar final : public AgentRegistrar {
public:
    static constexpr const char* label = "com.tessaloom.Sweepwell";

    struct Configuration {
        std::filesystem::path launchctl = "/bin/launchctl";
        std::filesystem::path home = {};
        uid_t uid = 0;
    };

    LaunchdAgentRegistrar(Configuration configuration, std::shared_ptr<sweepwell::ProcessRunner> runner);

    bool isAvailable() const override;
    // launchd takes any copy of the application, so every build registers.
    bool isInstalledBuild() const override { return true; }
    std::filesystem::path registrationFile() const override;
    bool writeRegistration(const AgentFiles& files) override;
    // bootstrap gui/<uid> <plist>, then "load <plist>" when that fails.
    bool load() override;
    // bootout gui/<uid>/<label>.
    bool unload() override;
    // unload <plist>.
    bool unloadFallback() override;
    // print gui/<uid>/<label>.
    bool isLoaded() override;
    // Deletes the property list; launchd has nothing to be told.
    void removeRegistration() override;

private:
    int launchctl(const std::vector<std::string>& arguments);

    Configuration configuration_;
    std::shared_ptr<sweepwell::ProcessRunner> runner_;
};

}  // namespace platform
