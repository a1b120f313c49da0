#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sweepwell {

// Everything that differs between the systems the agent runs on, in one table: the service
// manager it unregisters from, the tool that talks to that manager, and the places whose presence
// as a folder means that the application is still installed.
struct AgentPlatform {
    enum class ServiceManager { launchd, systemd };

    // A folder that an installed application leaves behind. A home-relative path is appended to
    // the home folder exactly as written (it starts with a separator).
    struct ApplicationLocation {
        std::string path;
        bool underHome = false;

        bool operator==(const ApplicationLocation&) const = default;
    };

    ServiceManager serviceManager = ServiceManager::systemd;
    std::filesystem::path tool;
    std::vector<ApplicationLocation> applicationLocations;

    // The six application bundles, tested in this order, and launchctl.
    static AgentPlatform forMacOS(std::filesystem::path launchctl);

    // The application's data folder in the usual prefixes and under the home folder, and systemctl.
    // `installedDataLocation` is this build's <prefix>/share/tessaloom; it is checked last when the
    // prefix is not one of the usual ones.
    static AgentPlatform forLinux(std::filesystem::path systemctl, const std::string& installedDataLocation);

    // The row of the system this program is built for.
    static AgentPlatform current(std::filesystem::path tool, const std::string& installedDataLocation);
};

}  // namespace sweepwell
