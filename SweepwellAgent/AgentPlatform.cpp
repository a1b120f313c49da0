/*
 * Builds the table that tells the agent which service manager to talk to, through which tool, and
 * which folders prove that the application is installed. The choice between the two rows is made
 * at compile time: launchd on Apple systems, systemd elsewhere.
 */
#include "SweepwellAgent/AgentPlatform.h"

#include <algorithm>
#include <utility>

namespace sweepwell {

AgentPlatform AgentPlatform::forMacOS(std::filesystem::path launchctl) {
    return AgentPlatform{
        .serviceManager = ServiceManager::launchd,
        .tool = std::move(launchctl),
        .applicationLocations = {
            {"/Applications/Tessaloom.app", false},
            {"/Applications/Tessa-Loom.app", false},
            {"/Applications/Tessa-Loom-Beta.app", false},
            {"/Applications/Tessaloom.app", true},
            {"/Applications/Tessa-Loom.app", true},
            {"/Applications/Tessa-Loom-Beta.app", true},
        },
    };
}

AgentPlatform AgentPlatform::forLinux(std::filesystem::path systemctl, const std::string& installedDataLocation) {
    AgentPlatform platform{
        .serviceManager = ServiceManager::systemd,
        .tool = std::move(systemctl),
        .applicationLocations = {
            {"/usr/share/tessaloom", false},
            {"/usr/local/share/tessaloom", false},
            {"/opt/tessaloom/share/tessaloom", false},
            {"/.local/share/tessaloom", true},
        },
    };
    const ApplicationLocation installed{installedDataLocation, false};
    // An empty location must stay out: main() puts the system root before each system-wide path,
    // so an empty one would become that root, and an existing folder there would count as an
    // installed application. "/usr/share/tessaloom" equals the first row and adds nothing;
    // "/srv/share/tessaloom" becomes the fifth.
    if (!installedDataLocation.empty()
        && std::find(platform.applicationLocations.begin(), platform.applicationLocations.end(), installed)
               == platform.applicationLocations.end()) {
        platform.applicationLocations.push_back(installed);
    }
    return platform;
}

AgentPlatform AgentPlatform::current(std::filesystem::path tool, const std::string& installedDataLocation) {
#if defined(__APPLE__)
    (void)installedDataLocation;
    return forMacOS(std::move(tool));
#else
    return forLinux(std::move(tool), installedDataLocation);
#endif
}

}  // namespace sweepwell
