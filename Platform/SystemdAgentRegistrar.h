#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/AgentRegistrar.h"

namespace sweepwell {
class ProcessRunner;
}

namespace platform {

// The two units. `pathUnit` is the .path unit's own file (the agent's --plist); `logFolder` holds the
// agent's output; `watched` are the application locations.
std::string renderServiceUnit(const AgentFiles& files, const std::filesystem::path& pathUnit,
                              const std::filesystem::path& logFolder);
std::string renderPathUnit(const std::vector<std::filesystem::path>& watched);

// systemctl --user through a ProcessRunner. Every child is bounded by a time-out, so a hung service
// manager never holds the caller (the store's lock, at sign-out).
class SystemdAgentRegistrar final : public AgentRegistrar {
public:
    static constexpr const char* serviceUnitName = "com.tessaloom.Sweepwell.service";
    static constexpr const char* pathUnitName = "com.tessaloom.Sweepwell.path";
    static constexpr std::chrono::seconds systemctlTimeout{5};

    // Fixed when the build is configured; tests replace every field.
    struct Configuration {
        std::filesystem::path systemctl;
        // <prefix>/bin/tessaloom and <prefix>/share/tessaloom of this build.
        std::filesystem::path installedExecutable;
        std::filesystem::path installedDataLocation;
        // The running program; /proc/self/exe when empty.
        std::filesystem::path runningExecutable;
        // $XDG_CONFIG_HOME/systemd/user and the agent's log folder when empty.
        std::filesystem::path unitFolder;
        std::filesystem::path logFolder;
        std::filesystem::path home;
        std::chrono::milliseconds timeout = systemctlTimeout;
    };

    static Configuration buildConfiguration();

    using Log = std::function<void(const std::string&)>;

    // Without a runner, a PosixProcessRunner with the configured time-out.
    explicit SystemdAgentRegistrar(Configuration configuration = buildConfiguration(),
                                   std::shared_ptr<sweepwell::ProcessRunner> runner = nullptr, Log log = {});

    bool isAvailable() const override;
    bool isInstalledBuild() const override;
    std::filesystem::path registrationFile() const override;
    bool writeRegistration(const AgentFiles& files) override;
    bool load() override;
    bool unload() override;
    bool isLoaded() override;
    void removeRegistration() override;

    // The application locations whose changes start the agent (the agent's own table).
    std::vector<std::filesystem::path> watchedLocations() const;

private:
    bool registers();
    int systemctl(const std::vector<std::string>& arguments);

    Configuration configuration_;
    std::shared_ptr<sweepwell::ProcessRunner> runner_;
    Log log_;
    bool skipLogged_ = false;
};

}  // namespace platform
