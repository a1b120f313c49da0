#include "SweepwellAgent/SweepwellAgent.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace sweepwell {

namespace {

namespace fs = std::filesystem;

// The names shared with the application's registration of the agent.
constexpr std::string_view agentLabel = "com.tessaloom.Sweepwell";
constexpr std::string_view pathUnitName = "com.tessaloom.Sweepwell.path";
constexpr std::string_view serviceUnitName = "com.tessaloom.Sweepwell.service";
constexpr std::string_view buildStampName = "/cleanup_agent_build";
constexpr std::string_view templatesRootName = "Motion Templates.localized";
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// One argument in double quotes, escaped as the platform prints strings in a list (other ASCII
// control characters as "\u{1B}": two upper-case hex digits). Control characters are escaped too,
// so an argument can never start a forged log line.
std::string quotedArgument(std::string_view text) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string result = "\"";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
            case '\\': result += "\\\\"; break;
            case '"': result += "\\\""; break;
            case '\'': result += "\\'"; break;
            case '\0': result += "\\0"; break;
            case '\n': result += "\\n"; break;
            case '\r': result += "\\r"; break;
            case '\t': result += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    result += "\\u{";
                    result += hexDigits[byte >> 4];
                    result += hexDigits[byte & 0xf];
                    result += '}';
                } else {
                    result += character;
                }
        }
    }
    result += '"';
    return result;
}

std::string describeArguments(const std::vector<std::string>& arguments) {
    std::string result = "[";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (index > 0) result += ", ";
        result += quotedArgument(arguments[index]);
    }
    result += ']';
    return result;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes) {
    std::size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        if (lead < 0x80) {
            ++index;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t scalar = 0;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            scalar = lead & 0x1fu;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            scalar = lead & 0x0fu;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            scalar = lead & 0x07u;
        } else {
            return false;
        }
        if (bytes.size() - index < length) return false;
        for (std::size_t offset = 1; offset < length; ++offset) {
            const auto continuation = static_cast<unsigned char>(bytes[index + offset]);
            if ((continuation & 0xc0u) != 0x80u) return false;
            scalar = (scalar << 6) | (continuation & 0x3fu);
        }
        if ((length == 3 && scalar < 0x800) || (length == 4 && (scalar < 0x10000 || scalar > 0x10ffff))
            || (scalar >= 0xd800 && scalar <= 0xdfff)) {
            return false;
        }
        index += length;
    }
    return true;
}

// A manifest line is deleted only when it names an item inside the templates folder: absolute,
// no "." or ".." component, "Motion Templates.localized" followed by at least a category and an
// item, and no symbolic link between that folder and the item (the item itself may be a link; it
// is removed as a link). A trailing separator would make the deletion follow a link item, and an
// embedded NUL would make the system see a shorter path than the one checked: both are refused.
bool isRemovablePluginPath(const std::string& entry) {
    if (entry.find('\0') != std::string::npos) return false;
    const fs::path path(entry);
    if (!path.is_absolute()) return false;

    std::vector<fs::path> components;
    for (const auto& component : path.relative_path()) {
        if (component.empty() || component == "." || component == "..") return false;
        components.push_back(component);
    }
    const auto root = std::find(components.begin(), components.end(), fs::path(templatesRootName));
    if (root == components.end() || components.end() - root < 3) return false;

    fs::path walked = path.root_path();
    for (auto component = components.begin(); component + 1 != components.end(); ++component) {
        walked /= *component;
        if (component <= root) continue;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(walked, error))) return false;
    }
    return true;
}

// True when `self` is the running program's file itself: a regular file (not a link to it) with
// the same device and inode.
bool isRunningExecutable(const std::string& self, const fs::path& runningExecutable) {
    if (self.empty() || runningExecutable.empty()) return false;
    struct stat named {};
    struct stat running {};
    if (::lstat(self.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    if (::stat(runningExecutable.c_str(), &running) != 0) return false;
    return named.st_dev == running.st_dev && named.st_ino == running.st_ino;
}

std::string decimal(std::uint64_t value) {
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    (void)error;
    return std::string(digits.data(), end);
}

class AgentRun {
public:
    AgentRun(const std::vector<std::string>& arguments, AgentEnvironment& environment)
        : arguments_(arguments), environment_(environment) {}

    int run() {
        log("Agent started with args: " + describeArguments(arguments_));

        const auto manifest = argumentValue(arguments_, "--manifest");
        const auto appSupport = argumentValue(arguments_, "--app-support");
        const auto plist = argumentValue(arguments_, "--plist");
        if (!manifest || !appSupport || !plist) {
            log("Missing required arguments");
            return 1;
        }

        if (isApplicationInstalled()) {
            log("App found — no cleanup needed");
            return 0;
        }
        log("App not found at any known path");

        std::error_code error;
        if (fs::exists(*manifest, error)) {
            removePlugins(*manifest);
        } else {
            removeAgent(*appSupport, *plist);
        }
        return 0;
    }

private:
    void log(std::string_view message) { logLine(environment_.output, environment_.now(), message); }

    int runTool(std::vector<std::string> toolArguments) {
        return environment_.processRunner.run(environment_.platform.tool, toolArguments);
    }

    bool isApplicationInstalled() const {
        for (const auto& location : environment_.platform.applicationLocations) {
            const std::string path = location.underHome ? environment_.home + location.path : location.path;
            std::error_code error;
            if (fs::is_directory(path, error)) return true;
        }
        return false;
    }

    void removePlugins(const std::string& manifest) {
        log("Phase 1: Manifest found at " + manifest);
        auto text = environment_.fileOperations.readFile(manifest);
        if (!text || !isValidUtf8(*text)) {
            log("Failed to read manifest");
        } else {
            // Reading UTF-8 text drops one leading byte-order mark, as the platform's decoding
            // does; kept, it would make the first path relative and its plugin would stay.
            if (text->starts_with(utf8ByteOrderMark)) text->erase(0, utf8ByteOrderMark.size());
            std::size_t start = 0;
            while (start <= text->size()) {
                std::size_t end = text->find('\n', start);
                if (end == std::string::npos) end = text->size();
                if (end > start) removePlugin(text->substr(start, end - start));
                start = end + 1;
            }
        }
        // A manifest that is a folder stays: only a plain file is ever deleted here.
        environment_.fileOperations.removeFile(manifest);
        log("Phase 1 complete — manifest removed");
    }

    void removePlugin(const std::string& entry) {
        if (!isRemovablePluginPath(entry)) {
            log("Skipped unsafe path: " + entry);
            return;
        }
        std::error_code error;
        if (!fs::exists(entry, error)) {
            log("Plugin not found: " + entry);
            return;
        }
        if (const std::error_code failure = environment_.fileOperations.removeItem(entry)) {
            log("Failed to delete " + entry + ": " + failure.message());
        } else {
            log("Deleted plugin: " + entry);
        }
    }

    void removeAgent(const std::string& appSupport, const std::string& plist) {
        log("Phase 2: Self-uninstall");
        switch (environment_.platform.serviceManager) {
            case AgentPlatform::ServiceManager::launchd: unregisterFromLaunchd(plist); break;
            case AgentPlatform::ServiceManager::systemd: unregisterFromSystemd(plist); break;
        }

        environment_.fileOperations.removeFile(appSupport + std::string(buildStampName));
        log("Deleted build stamp");

        const std::string& self = arguments_.front();
        if (isRunningExecutable(self, environment_.runningExecutable)) {
            environment_.fileOperations.removeFile(self);
            log("Deleted self at " + self);
        } else {
            log("Refused to delete self at " + self);
        }
    }

    // A launchctl that cannot be started reports -1, which sends it to the fallback like any
    // failed bootout.
    void unregisterFromLaunchd(const std::string& plist) {
        const std::string domain = "gui/" + decimal(environment_.userId);
        if (runTool({"bootout", domain + "/" + std::string(agentLabel)}) != 0) runTool({"unload", plist});
        environment_.fileOperations.removeFile(plist);
        log("Deleted plist: " + plist);
    }

    // --plist names the .path unit; the .service unit sits beside it. The service is disabled
    // without --now: stopping it would stop this very run. Every step runs even when systemctl
    // failed or could not be started.
    void unregisterFromSystemd(const std::string& plist) {
        runTool({"--user", "disable", "--now", std::string(pathUnitName)});
        runTool({"--user", "disable", std::string(serviceUnitName)});
        environment_.fileOperations.removeFile(plist);
        environment_.fileOperations.removeFile(fs::path(plist).parent_path() / serviceUnitName);
        log("Deleted plist: " + plist);
        runTool({"--user", "daemon-reload"});
    }

    const std::vector<std::string>& arguments_;
    AgentEnvironment& environment_;
};

}  // namespace

int runAgent(const std::vector<std::string>& arguments, AgentEnvironment& environment) {
    return AgentRun(arguments, environment).run();
}

void logLine(std::ostream& output, std::chrono::system_clock::time_point time, std::string_view message) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(time));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> stamp{};
    const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    output << '[' << std::string_view(stamp.data(), length) << "] " << message << '\n' << std::flush;
}

std::optional<std::string> argumentValue(const std::vector<std::string>& arguments, std::string_view name) {
    const auto found = std::find(arguments.begin(), arguments.end(), name);
    if (found == arguments.end() || found + 1 == arguments.end()) return std::nullopt;
    return *(found + 1);
}

}  // namespace sweepwell
