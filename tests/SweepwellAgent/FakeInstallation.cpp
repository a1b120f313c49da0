/*
 * Builds the files of a fake user's home on disk and gives the tests what they need to run the
 * agent against it: a platform table, the registered command line and expected texts with real
 * paths filled in. The constructor makes the starting state, and the other methods add to it or
 * derive values from its paths. The free functions below read, write and look up files for several
 * test programs.
 */
#include "tests/SweepwellAgent/FakeInstallation.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace testsupport {

using sweepwell::AgentPlatform;

FakeInstallation::FakeInstallation() {
    // The support folder lies below the home folder, so this creates the home as well.
    fs::create_directories(support);
    fs::create_directories(units);
    fs::create_directories(titles + "/Glitch/Media");
    fs::create_directories(outside);
    writeFile(stamp, "123");
    writeFile(agent, "the agent");
    writeFile(pathUnit, "[Path]\n");
    writeFile(serviceUnit, "[Service]\n");
    writeFile(titles + "/Glitch/Glitch.moti", "moti");
    writeFile(titles + "/Glitch/Media/clip.mov", "mov");
    writeFile(titles + "/Lower Third.moti", "moti");
    writeFile(outside + "/keep.txt", "keep");
}

void FakeInstallation::installAgentProgram(const fs::path& program) const {
    // Without overwrite_existing the copy would throw, because the constructor has already written
    // a placeholder there.
    fs::copy_file(program, agent, fs::copy_options::overwrite_existing);
    fs::permissions(agent, fs::perms(0755));
}

void FakeInstallation::writeManifest(std::string_view contents) const { writeFile(manifest, contents); }

void FakeInstallation::installApplicationAt(const AgentPlatform::ApplicationLocation& location) const {
    fs::create_directories(applicationPath(location));
}

std::string FakeInstallation::applicationPath(const AgentPlatform::ApplicationLocation& location) const {
    // Location paths start with a slash even below the home, so the strings are joined directly.
    // The path operator / would drop the home in front of an absolute path.
    return location.underHome ? home + location.path : location.path;
}

AgentPlatform FakeInstallation::platform(AgentPlatform::ServiceManager manager) const {
    if (manager == AgentPlatform::ServiceManager::launchd) {
        return {manager, "/bin/launchctl",
                {{root + "/Applications/Tessaloom.app", false}, {"/Applications/Tessa-Loom-Beta.app", true}}};
    }
    return {manager, "/test/systemctl", {{root + "/system/usr/share/tessaloom", false}, {"/.local/share/tessaloom", true}}};
}

std::vector<std::string> FakeInstallation::registeredArguments() const {
    return {agent, "--manifest", manifest, "--app-support", support, "--plist", pathUnit};
}

std::string FakeInstallation::expand(std::string text) const {
    // A placeholder includes its closing brace, so {M} doesn't match inside {MT}, nor {T} inside
    // it.
    const std::pair<std::string_view, const std::string&> replacements[] = {
        {"{R}", root}, {"{H}", home}, {"{S}", support}, {"{M}", manifest}, {"{P}", pathUnit},
        {"{A}", agent}, {"{MT}", templates}, {"{T}", titles}, {"{O}", outside},
    };
    for (const auto& [placeholder, value] : replacements) {
        // The search goes on behind the inserted value, so every occurrence is replaced and a
        // value is not searched again for the same placeholder.
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
            text.replace(at, placeholder.size(), value);
        }
    }
    return text;
}

// Adds quotes but escapes nothing, so it fits only arguments without quotes, backslashes or
// control characters. {"a", "b"} gives: Agent started with args: ["a", "b"]
std::string startedLine(const std::vector<std::string>& arguments) {
    std::string line = "Agent started with args: [";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        line += (index > 0 ? ", \"" : "\"") + arguments[index] + "\"";
    }
    return line + "]";
}

void writeFile(const fs::path& path, std::string_view contents) {
    // The parent folder must already exist. Binary mode writes the bytes unchanged.
    std::ofstream stream(path, std::ios::binary);
    stream << contents;
}

std::string readFile(const fs::path& path) {
    // A file that can't be opened reads as an empty string, so an empty result doesn't prove that
    // the file exists.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

bool present(const fs::path& path) {
    std::error_code error;
    // The link itself is examined, not its target. The error overload doesn't throw, and a failure
    // other than "not found" counts as present.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

}  // namespace testsupport
