/*
 * Checks the tables that tell the agent where an installed application may be and which service
 * manager tool to call. Each location pairs a path with a flag that is true when the path lies
 * below the user's home. Whole lists are compared, so order, count and flags all matter.
 */
#include <gtest/gtest.h>

#include "SweepwellAgent/AgentPlatform.h"

using sweepwell::AgentPlatform;
using Location = AgentPlatform::ApplicationLocation;

TEST(AgentPlatform, MacOSChecksTheSixApplicationBundlesInOrderAndUsesLaunchctl) {
    const AgentPlatform platform = AgentPlatform::forMacOS("/bin/launchctl");
    EXPECT_EQ(platform.serviceManager, AgentPlatform::ServiceManager::launchd);
    EXPECT_EQ(platform.tool, "/bin/launchctl");
    const std::vector<Location> expected = {
        {"/Applications/Tessaloom.app", false},      {"/Applications/Tessa-Loom.app", false},
        {"/Applications/Tessa-Loom-Beta.app", false}, {"/Applications/Tessaloom.app", true},
        {"/Applications/Tessa-Loom.app", true},       {"/Applications/Tessa-Loom-Beta.app", true},
    };
    EXPECT_EQ(platform.applicationLocations, expected);
}

TEST(AgentPlatform, LinuxAddsTheBuildsOwnDataFolderOnlyWhenItIsNotAlreadyListed) {
    const std::vector<Location> usual = {
        {"/usr/share/tessaloom", false},
        {"/usr/local/share/tessaloom", false},
        {"/opt/tessaloom/share/tessaloom", false},
        {"/.local/share/tessaloom", true},
    };
    // Each of the three system-wide folders is tried as the build's own, and the list must stay at
    // four entries.
    for (const char* listed : {"/usr/share/tessaloom", "/usr/local/share/tessaloom", "/opt/tessaloom/share/tessaloom"}) {
        const AgentPlatform platform = AgentPlatform::forLinux("/usr/bin/systemctl", listed);
        EXPECT_EQ(platform.applicationLocations, usual) << listed;
    }

    const AgentPlatform platform = AgentPlatform::forLinux("/usr/bin/systemctl", "/srv/tessaloom/share/tessaloom");
    EXPECT_EQ(platform.serviceManager, AgentPlatform::ServiceManager::systemd);
    EXPECT_EQ(platform.tool, "/usr/bin/systemctl");
    // A folder not yet listed goes last, after the home location, and counts as system-wide.
    auto expected = usual;
    expected.push_back({"/srv/tessaloom/share/tessaloom", false});
    EXPECT_EQ(platform.applicationLocations, expected);
}
