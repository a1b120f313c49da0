/*
 * Renders a systemd user service and a path unit that watches the application's locations, writes
 * both to the unit folder, and drives them through systemctl --user. Paths are checked for control
 * characters and escaped before they enter a unit. Writing, loading, querying, unloading and
 * removing all pass the same gate first, so a build that is not the installed one touches neither
 * files nor systemd. Registration is written before it is loaded, and unloaded before it is
 * removed. Failures come back as false or a logged line rather than stopping the remaining
 * systemctl calls.
 */
#include "Platform/SystemdAgentRegistrar.h"

#include <unistd.h>

#include <system_error>

#include <QtGlobal>

#include "Platform/AtomicFileWriter.h"
#include "Platform/PlatformPaths.h"
#include "SweepwellAgent/AgentPlatform.h"
#include "SweepwellAgent/PosixProcessRunner.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// systemd expands "%" specifiers in every setting and "$" variables in ExecStart=.
std::string specifiersEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '%') escaped += "%%";
        else escaped += c;
    }
    return escaped;
}

// Builds one double-quoted ExecStart= word, so a path with spaces stays a single argument. For
// example, /opt/a b/5%$x becomes "/opt/a b/5%%$$x", which systemd turns back into the original
// path. Output settings use specifiersEscaped() instead, because "$" is not expanded there.
std::string execArgument(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '%') quoted += "%%";
        else if (c == '$') quoted += "$$";
        else if (c == '\\' || c == '"') (quoted += '\\') += c;
        else quoted += c;
    }
    return quoted + "\"";
}

// A line break or other control character would end a unit setting early and let a path add settings.
bool fitsOnALine(const fs::path& path) {
    // The cast matters where char is signed: bytes of 0x80 and above would be negative, and every
    // non-ASCII UTF-8 path would be refused.
    for (const char c : path.string()) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// The fixed "%s" format keeps a percent sign in a logged path from being read as a conversion.
void logWarning(const std::string& line) { qWarning("%s", line.c_str()); }

// Resolves links so that two spellings of one file compare equal. A path that cannot be resolved,
// such as a missing file, is returned unchanged instead of throwing.
fs::path canonicalOrSelf(const fs::path& path) {
    std::error_code error;
    auto canonical = fs::canonical(path, error);
    return error ? path : canonical;
}

}  // namespace

std::string renderServiceUnit(const AgentFiles& files, const fs::path& pathUnit, const fs::path& logFolder) {
    return "[Unit]\n"
           "Description=Tessaloom clean-up agent\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=" +
           execArgument(files.agent.string()) + " --manifest " + execArgument(files.manifest.string()) +
           " --app-support " + execArgument(files.supportFolder.string()) + " --plist " +
           execArgument(pathUnit.string()) +
           "\n"
           "StandardOutput=append:" +
           specifiersEscaped((logFolder / "com.tessaloom.Sweepwell.log").string()) +
           "\n"
           "StandardError=append:" +
           specifiersEscaped((logFolder / "com.tessaloom.Sweepwell.err").string()) +
           "\n"
           "\n"
           "[Install]\n"
           "WantedBy=default.target\n";
}

// Each location gets its own PathChanged= line, since systemd adds repeated ones together; a
// change at any of them starts the service named by Unit=.
std::string renderPathUnit(const std::vector<fs::path>& watched) {
    std::string text =
        "[Unit]\n"
        "Description=Starts the Tessaloom clean-up agent when the application is removed\n"
        "\n"
        "[Path]\n";
    for (const auto& location : watched) text += "PathChanged=" + specifiersEscaped(location.string()) + "\n";
    text += std::string("Unit=") + SystemdAgentRegistrar::serviceUnitName +
            "\n"
            "\n"
            "[Install]\n"
            "WantedBy=default.target\n";
    return text;
}

// Sets only what is fixed at compile time; the fields left empty are filled in by the constructor.
SystemdAgentRegistrar::Configuration SystemdAgentRegistrar::buildConfiguration() {
    Configuration configuration;
    configuration.systemctl = TESSALOOM_SYSTEMCTL;
    configuration.installedExecutable = TESSALOOM_INSTALLED_EXECUTABLE;
    configuration.installedDataLocation = TESSALOOM_INSTALLED_DATA_LOCATION;
    return configuration;
}

// The default runner reads its time-out from configuration_, not from the parameter, which has
// been moved from by then. This relies on configuration_ being declared before runner_ in the
// class.
SystemdAgentRegistrar::SystemdAgentRegistrar(Configuration configuration,
                                             std::shared_ptr<sweepwell::ProcessRunner> runner, Log log)
    : configuration_(std::move(configuration)),
      runner_(runner ? std::move(runner) : std::make_shared<sweepwell::PosixProcessRunner>(configuration_.timeout)),
      log_(log ? std::move(log) : Log(logWarning)) {
    if (configuration_.runningExecutable.empty()) configuration_.runningExecutable = "/proc/self/exe";
    if (configuration_.unitFolder.empty()) configuration_.unitFolder = PlatformPaths::configHome() / "systemd" / "user";
    if (configuration_.logFolder.empty()) configuration_.logFolder = PlatformPaths::logs();
    if (configuration_.home.empty()) configuration_.home = PlatformPaths::home();
}

bool SystemdAgentRegistrar::isAvailable() const {
    // access() also succeeds on a folder that may be entered, hence the second test for a regular
    // file.
    return ::access(configuration_.systemctl.c_str(), X_OK) == 0 && fs::is_regular_file(configuration_.systemctl);
}

bool SystemdAgentRegistrar::isInstalledBuild() const {
    std::error_code error;
    // Both sides are resolved, so /proc/self/exe becomes the real program file and a link to the
    // installed executable still counts as installed. The data folder must exist too.
    return canonicalOrSelf(configuration_.runningExecutable) == canonicalOrSelf(configuration_.installedExecutable) &&
           fs::is_directory(configuration_.installedDataLocation, error);
}

fs::path SystemdAgentRegistrar::registrationFile() const { return configuration_.unitFolder / pathUnitName; }

std::vector<fs::path> SystemdAgentRegistrar::watchedLocations() const {
    std::vector<fs::path> watched;
    const auto platform =
        sweepwell::AgentPlatform::forLinux(configuration_.systemctl, configuration_.installedDataLocation.string());
    for (const auto& location : platform.applicationLocations) {
        // Joined as strings on purpose: with "/", an absolute location.path would discard the home
        // folder. Home /home/u and path /x give /home/u/x here.
        watched.emplace_back(location.underHome ? configuration_.home.string() + location.path : location.path);
    }
    return watched;
}

// The gate for every operation that touches units or systemd. The reason for skipping is logged
// once per object, however often callers ask.
bool SystemdAgentRegistrar::registers() {
    if (isInstalledBuild()) return true;
    if (!skipLogged_) {
        skipLogged_ = true;
        log_("Clean-up agent not registered: this is not the Tessaloom installed at " +
             configuration_.installedExecutable.string());
    }
    return false;
}

// Runs one systemctl --user command and logs any non-zero status with the full call. The status is
// returned, so callers choose which failures count.
int SystemdAgentRegistrar::systemctl(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"--user"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const int status = runner_->run(configuration_.systemctl, words);
    if (status != 0) {
        std::string call = configuration_.systemctl.string();
        for (const auto& word : words) call += " " + word;
        log_("Clean-up agent: " + call + " gave " + std::to_string(status));
    }
    return status;
}

bool SystemdAgentRegistrar::writeRegistration(const AgentFiles& files) {
    if (!registers()) return false;
    const auto watched = watchedLocations();
    // Every path that reaches either unit is checked before anything is created, so a refusal
    // leaves the disk untouched. The unit folder counts because the path unit's own file is passed
    // as --plist.
    bool printable = fitsOnALine(files.agent) && fitsOnALine(files.manifest) && fitsOnALine(files.supportFolder) &&
                     fitsOnALine(configuration_.unitFolder) && fitsOnALine(configuration_.logFolder);
    for (const auto& location : watched) printable = printable && fitsOnALine(location);
    if (!printable) {
        log_("Clean-up agent not registered: a path holds a control character");
        return false;
    }
    try {
        fs::create_directories(configuration_.unitFolder);
        // The units fail to start when their log folder is missing.
        fs::create_directories(configuration_.logFolder);
        const auto pathUnit = configuration_.unitFolder / pathUnitName;
        // The service goes first: if writing it throws, this call does not go on to write the path
        // unit that refers to it.
        AtomicFileWriter::replace(configuration_.unitFolder / serviceUnitName,
                                  renderServiceUnit(files, pathUnit, configuration_.logFolder));
        AtomicFileWriter::replace(pathUnit, renderPathUnit(watched));
    } catch (const std::exception& error) {
        log_(std::string("Clean-up agent: the units could not be written: ") + error.what());
        return false;
    }
    return true;
}

bool SystemdAgentRegistrar::load() {
    if (!registers()) return false;
    // systemd must reread its unit files before it can enable or start what was just written.
    systemctl({"daemon-reload"});
    bool loaded = systemctl({"enable", "--now", pathUnitName}) == 0;
    // When enabling fails, a plain start can still get the watch running for this session, and
    // that counts as loaded. The service's own results below are logged but do not change the
    // answer.
    if (!loaded) loaded = systemctl({"start", pathUnitName}) == 0;
    systemctl({"enable", serviceUnitName});
    // The agent runs at load, as it does at every login.
    systemctl({"start", serviceUnitName});
    return loaded;
}

// Mirrors load(): if disabling fails, stopping the watch alone is enough for true. The service is
// only disabled, not stopped, so a run in progress is not interrupted from here.
bool SystemdAgentRegistrar::unload() {
    if (!registers()) return false;
    bool unloaded = systemctl({"disable", "--now", pathUnitName}) == 0;
    if (!unloaded) unloaded = systemctl({"stop", pathUnitName}) == 0;
    systemctl({"disable", serviceUnitName});
    return unloaded;
}

bool SystemdAgentRegistrar::isLoaded() {
    if (!registers()) return false;
    // Calls the runner directly because a non-zero status is an ordinary "not active" answer here,
    // which systemctl() would log as a failure.
    return runner_->run(configuration_.systemctl, {"--user", "is-active", "--quiet", pathUnitName}) == 0;
}

void SystemdAgentRegistrar::removeRegistration() {
    if (!registers()) return;
    std::error_code error;
    // The error_code overloads do not throw, so a missing or undeletable path unit does not keep
    // the service file from being removed. The reload then makes systemd notice the deletions; it
    // does not stop an active watch, which is unload()'s part.
    fs::remove(configuration_.unitFolder / pathUnitName, error);
    fs::remove(configuration_.unitFolder / serviceUnitName, error);
    systemctl({"daemon-reload"});
}

}  // namespace platform
