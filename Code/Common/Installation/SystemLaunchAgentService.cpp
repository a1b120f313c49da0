/*
 * Keeps the clean-up agent's program, manifest, build stamp and registration in step with the
 * running application. The public operations take a Turn and then call the do… steps, which take
 * none themselves, so steps can call one another; a step that took a turn would wait forever for
 * its own caller. Operations that touch the registration or the agent's program first ask
 * registers(), while those that only handle the manifest or the stamp run in any build. A full
 * install unloads the agent, copies the program, writes the registration, then the stamp, and
 * loads last.
 */
#include "Code/Common/Installation/SystemLaunchAgentService.h"

#include <algorithm>
#include <iostream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseKit/UnicodeText.h"
#include "Platform/AgentRegistrar.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/BundleInfo.h"
#include "Platform/FileOperations.h"
#include "Platform/PlatformPaths.h"
#include "Platform/SystemdAgentRegistrar.h"

namespace fs = std::filesystem;

namespace tessaloom {

namespace {

constexpr const char* prefix = "[LaunchAgentService] ";

void printLine(const std::string& line) { std::cout << line << std::endl; }

}  // namespace

// Draws a ticket and sleeps until it is served, so operations run one at a time in the order they
// arrived: with serving_ at 3, callers holding 3, 4 and 5 run in that order. The mutex is held
// only while drawing and checking, not during the operation itself. Not re-entrant: a second Turn
// on the same thread would wait for the first to end.
SystemLaunchAgentService::Turn::Turn(SystemLaunchAgentService& service) : service_(service) {
    std::unique_lock lock(service_.mutex_);
    const auto ticket = service_.nextTicket_++;
    service_.turnChanged_.wait(lock, [&] { return service_.serving_ == ticket; });
}

SystemLaunchAgentService::Turn::~Turn() {
    {
        // Counted under the mutex, so a waiter cannot test the old number and fall asleep after
        // the notification has passed.
        std::lock_guard lock(service_.mutex_);
        ++service_.serving_;
    }
    // All waiters share one condition variable, so all are woken; waking just one could pick a
    // later ticket, which would go back to sleep while the next in line slept on.
    service_.turnChanged_.notify_all();
}

SystemLaunchAgentService::SystemLaunchAgentService(Configuration configuration)
    : configuration_(std::move(configuration)) {
    // Filled in here so that the steps can call log without testing it.
    if (!configuration_.log) configuration_.log = printLine;
}

std::shared_ptr<SystemLaunchAgentService> SystemLaunchAgentService::forTessaloom() {
    return std::make_shared<SystemLaunchAgentService>(
        Configuration{.registrar = std::make_shared<platform::SystemdAgentRegistrar>(),
                      .agentSource = installedAgentProgram()});
}

// Callers that come through here share one instance and thus one queue of turns. The static is
// built once, on first use, even when threads race for it.
std::shared_ptr<SystemLaunchAgentService> SystemLaunchAgentService::shared() {
    static const std::shared_ptr<SystemLaunchAgentService> service = forTessaloom();
    return service;
}

fs::path SystemLaunchAgentService::installedAgentProgram() { return TESSALOOM_INSTALLED_AGENT; }

std::string SystemLaunchAgentService::buildVersion() {
    auto version = platform::BundleInfo::main().buildVersion();
    // Never empty, so a blank stamp file cannot pass for a current one in doIsAgentCurrent().
    return version.empty() ? "0" : version;
}

fs::path SystemLaunchAgentService::supportFolder() const { return platform::PlatformPaths::applicationSupport(); }

// True also promises a registrar that is not null, which the steps dereference without a check.
// Call it under the turn, as skipLogged_ is a plain flag.
bool SystemLaunchAgentService::registers() {
    if (configuration_.registersAgent && configuration_.registrar && configuration_.registrar->isInstalledBuild()) {
        return true;
    }
    // Logged once per instance, since every guarded operation comes through here.
    if (!skipLogged_) {
        skipLogged_ = true;
        configuration_.log(std::string(prefix) +
                           (configuration_.registersAgent ? "Clean-up agent not registered: this is not an installed Tessaloom"
                                                          : "Clean-up agent not registered by this application"));
    }
    return false;
}

void SystemLaunchAgentService::writeText(const fs::path& destination, const std::string& text) {
    platform::AtomicFileWriter::Options options;
    options.operations = configuration_.fileOperations;
    platform::AtomicFileWriter::replace(destination, text, options);
}

// One path per line, each ended by a line feed: plugin 7 with /a and plugin 2 with /b and /c give
// "/b\n/c\n/a\n". The sorted pointers refer into the caller's map, which must stay unchanged
// meanwhile.
std::string SystemLaunchAgentService::manifestText(const std::unordered_map<Plugin::Id, Plugin>& plugins) {
    // The order means nothing to the agent; by identifier, so the same plugins give the same file.
    std::vector<const Plugin*> ordered;
    for (const auto& [id, plugin] : plugins) ordered.push_back(&plugin);
    std::sort(ordered.begin(), ordered.end(), [](const Plugin* a, const Plugin* b) { return a->id.value < b->id.value; });
    std::string text;
    for (const Plugin* plugin : ordered) {
        for (const auto& file : plugin->fileURLs) {
            const auto path = file.string();
            // A path "/p/a\n/b" would become the lines "/p/a" and "/b", naming two places the
            // plugin never listed.
            if (path.find_first_of("\n\r") != std::string::npos) {
                configuration_.log(std::string(prefix) + "Left a path with a line break out of the manifest (plugin " +
                                   std::to_string(plugin->id.value) + ")");
                continue;
            }
            text += path + "\n";
        }
    }
    // With no usable path the manifest is a single line feed, not a file of zero bytes.
    return text.empty() ? "\n" : text;
}

// MARK: - Public operations, each whole under the turn

void SystemLaunchAgentService::writeManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) {
    Turn turn(*this);
    doWriteManifest(plugins);
}

void SystemLaunchAgentService::removeManifest() {
    Turn turn(*this);
    doRemoveManifest();
}

void SystemLaunchAgentService::installAgentIfNeeded() {
    Turn turn(*this);
    if (registers()) doInstallAgentIfNeeded();
}

void SystemLaunchAgentService::uninstallAgent() {
    Turn turn(*this);
    if (registers()) doUninstallAgent();
}

void SystemLaunchAgentService::installAgent() {
    Turn turn(*this);
    if (registers()) doInstallAgent();
}

void SystemLaunchAgentService::loadAgent() {
    Turn turn(*this);
    if (registers()) doLoadAgent();
}

void SystemLaunchAgentService::unloadAgent() {
    Turn turn(*this);
    if (registers()) doUnloadAgent();
}

bool SystemLaunchAgentService::isAgentLoaded() {
    Turn turn(*this);
    // The registrar is asked only once registers() has vouched for it; false therefore also covers
    // a build that does not register.
    return registers() && configuration_.registrar->isLoaded();
}

bool SystemLaunchAgentService::isAgentCurrent() {
    Turn turn(*this);
    return doIsAgentCurrent();
}

bool SystemLaunchAgentService::copyAgentBinary() {
    Turn turn(*this);
    return registers() && doCopyAgentBinary();
}

void SystemLaunchAgentService::writeBuildStamp() {
    Turn turn(*this);
    doWriteBuildStamp();
}

void SystemLaunchAgentService::migrateLegacyManifest() {
    Turn turn(*this);
    if (registers()) doMigrateLegacyManifest();
}

// MARK: - The steps

void SystemLaunchAgentService::doWriteManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) {
    const auto support = supportFolder();
    // Without a support folder the bare file name would resolve against the current directory, so
    // each step gives up here instead.
    if (support.empty()) return;
    const auto text = manifestText(plugins);
    try {
        fs::create_directories(support);
        writeText(support / manifestName, text);
    } catch (const std::exception& error) {
        configuration_.log(std::string(prefix) + "Failed to write manifest: " + error.what());
    }
}

void SystemLaunchAgentService::doRemoveManifest() {
    const auto support = supportFolder();
    if (support.empty()) return;
    std::error_code ignored;
    fs::remove(support / manifestName, ignored);
}

void SystemLaunchAgentService::doInstallAgentIfNeeded() {
    // Comes first because it may run a whole install; the checks below then look at the outcome of
    // that one.
    doMigrateLegacyManifest();
    std::error_code error;
    if (!fs::exists(configuration_.registrar->registrationFile(), error)) return doInstallAgent();
    // The stamp first: the loaded test asks the service manager and is only worth it for a current agent.
    if (!doIsAgentCurrent()) return doInstallAgent();
    if (configuration_.registrar->isLoaded()) return;
    doLoadAgent();
}

void SystemLaunchAgentService::doUninstallAgent() {
    // Unloading goes first, since its fallback is tried only while the registration file exists.
    doUnloadAgent();
    configuration_.registrar->removeRegistration();
}

void SystemLaunchAgentService::doInstallAgent() {
    const auto support = supportFolder();
    if (support.empty()) return;
    auto& registrar = *configuration_.registrar;
    std::error_code ignored;
    fs::create_directories(registrar.registrationFile().parent_path(), ignored);
    doUnloadAgent();
    // Stops before the registration and the stamp are touched, so a failed copy does not mark this
    // build as installed.
    if (!doCopyAgentBinary()) return;
    const platform::AgentFiles files{support / agentName, support / manifestName, support};
    if (!registrar.writeRegistration(files)) {
        configuration_.log(std::string(prefix) + "Failed to install agent: the registration could not be written at " +
                           registrar.registrationFile().string());
        return;
    }
    doWriteBuildStamp();
    doLoadAgent();
}

void SystemLaunchAgentService::doLoadAgent() {
    std::error_code error;
    if (!fs::exists(configuration_.registrar->registrationFile(), error)) return;
    configuration_.registrar->load();
}

void SystemLaunchAgentService::doUnloadAgent() {
    auto& registrar = *configuration_.registrar;
    // The fallback runs when the agent does not report itself loaded or the normal unload fails,
    // provided there is a registration to act on.
    if (registrar.isLoaded() && registrar.unload()) return;
    std::error_code error;
    if (fs::exists(registrar.registrationFile(), error)) registrar.unloadFallback();
}

bool SystemLaunchAgentService::doIsAgentCurrent() {
    const auto support = supportFolder();
    if (support.empty()) return false;
    const auto stamp = platform::readRegularFile(support / buildStampName);
    // Tests for equality, not order, so an older build replaces a newer agent too. A stamp "412\n"
    // matches build 412; a missing stamp matches nothing.
    return stamp && basekit::trimmingWhiteSpaceAndLineBreaks(*stamp) == buildVersion();
}

bool SystemLaunchAgentService::doCopyAgentBinary() {
    std::error_code error;
    // Checked before the old copy is removed, so a missing source leaves that copy in place.
    if (configuration_.agentSource.empty() || !fs::is_regular_file(configuration_.agentSource, error)) return false;
    const auto support = supportFolder();
    if (support.empty()) return false;
    const auto copy = support / agentName;
    // copy_file without options refuses an existing target. Removing the name first also lets a
    // program still running keep its old file while the new one is written beside it.
    fs::remove(copy, error);
    try {
        fs::create_directories(support);
        fs::copy_file(configuration_.agentSource, copy);
        const auto status = fs::status(copy);
        auto permissions = status.permissions();
        // Adds execute bits to what the copy has, so 0644 becomes 0755. The unknown value is a
        // marker rather than real mode bits, so it is replaced outright.
        permissions = permissions == fs::perms::unknown
                          ? fs::perms(0755)
                          : permissions | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(copy, permissions, fs::perm_options::replace);
        // Nothing marks a copied program as downloaded here, so there is no quarantine to lift.
    } catch (const std::exception& failure) {
        configuration_.log(std::string(prefix) + "Failed to copy agent binary: " + failure.what());
        return false;
    }
    return true;
}

void SystemLaunchAgentService::doWriteBuildStamp() {
    const auto support = supportFolder();
    if (support.empty()) return;
    try {
        writeText(support / buildStampName, buildVersion());
    } catch (const std::exception&) {
        // The next installAgentIfNeeded() finds the stamp stale and installs again.
    }
}

void SystemLaunchAgentService::doMigrateLegacyManifest() {
    const auto support = supportFolder();
    if (support.empty()) return;
    const auto legacy = support / legacyManifestName;
    std::error_code error;
    if (!fs::exists(legacy, error)) return;
    if (const auto contents = platform::readRegularFile(legacy)) {
        std::optional<std::vector<std::string>> paths;
        try {
            const auto json = nlohmann::json::parse(*contents);
            // A single item that is not a string rejects the whole list; an empty array is
            // accepted and yields an empty manifest.
            if (json.is_array() && std::all_of(json.begin(), json.end(), [](const auto& item) { return item.is_string(); })) {
                paths = json.get<std::vector<std::string>>();
            }
        } catch (const nlohmann::json::exception&) {
        }
        if (paths) {
            std::string text;
            // Joined without a final line feed, as the older versions read it; a path with a line
            // break would read as two entries and is left out, as in writeManifest.
            for (const auto& path : *paths) {
                if (path.find_first_of("\n\r") != std::string::npos) {
                    configuration_.log(std::string(prefix) + "Left a path with a line break out of the migrated manifest");
                    continue;
                }
                // Tests the text rather than the position, so a skipped first path leaves no blank
                // line at the top: "/a\n" and "/b" give just "/b".
                if (!text.empty()) text += "\n";
                text += path;
            }
            try {
                writeText(support / manifestName, text);
            } catch (const std::exception&) {
            }
            doInstallAgent();
        }
    }
    // Reached as well when the contents were unreadable or not a list of strings, so such a file
    // is not examined again at each start.
    fs::remove(legacy, error);
}

}  // namespace tessaloom
