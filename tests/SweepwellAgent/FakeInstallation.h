#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "SweepwellAgent/AgentPlatform.h"
#include "tests/support/TemporaryDirectory.h"

namespace testsupport {

// A user's home as the application leaves it after installing two plugins, in a fresh temporary
// folder: the support folder with the agent's copy (a placeholder until installAgentProgram) and
// its build stamp, both systemd unit files, and the Titles category of the templates folder
// holding "Glitch" (a folder with a template and a media file) and "Lower Third.moti", beside a
// folder outside the templates folder that must survive every run. There is no manifest and no
// installed application until a test makes them.
class FakeInstallation {
public:
    FakeInstallation();

    // Replaces the placeholder with a runnable copy of the program.
    void installAgentProgram(const std::filesystem::path& program) const;
    void writeManifest(std::string_view contents) const;
    // The folder whose presence means that the application is still installed there.
    void installApplicationAt(const sweepwell::AgentPlatform::ApplicationLocation& location) const;
    std::string applicationPath(const sweepwell::AgentPlatform::ApplicationLocation& location) const;

    // The platform table of in-process runs: application locations under the temporary folder
    // (and one under the home folder each), so nothing installed on the machine counts.
    sweepwell::AgentPlatform platform(sweepwell::AgentPlatform::ServiceManager manager) const;

    // The command line the application registers.
    std::vector<std::string> registeredArguments() const;

    // Placeholders of the tests' expected texts: {R} the temporary root, {H} home, {S} support
    // folder, {M} manifest, {P} the .path unit (the --plist value), {A} the agent's copy,
    // {MT} the templates folder, {T} its Titles category, {O} a folder outside it.
    std::string expand(std::string text) const;

private:
    TemporaryDirectory temporary_;  // first: every path below is made from it

public:
    const std::string root = temporary_.path().string();
    const std::string home = root + "/home";
    const std::string support = home + "/.local/share/com.norlith.Tessaloom";
    const std::string manifest = support + "/installed_plugins.txt";
    const std::string stamp = support + "/cleanup_agent_build";
    const std::string agent = support + "/SweepwellAgent";
    const std::string units = home + "/.config/systemd/user";
    const std::string pathUnit = units + "/com.tessaloom.Sweepwell.path";
    const std::string serviceUnit = units + "/com.tessaloom.Sweepwell.service";
    const std::string templates = home + "/Videos/Motion Templates.localized";
    const std::string titles = templates + "/Titles.localized";
    const std::string outside = root + "/outside";
};

// The agent's first log line for these arguments, each quoted.
std::string startedLine(const std::vector<std::string>& arguments);

void writeFile(const std::filesystem::path& path, std::string_view contents);
std::string readFile(const std::filesystem::path& path);
// True for anything at the path, a dangling link included.
bool present(const std::filesystem::path& path);

}  // namespace testsupport
