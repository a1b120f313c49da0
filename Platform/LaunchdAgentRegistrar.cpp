/*
 * Registers an agent with launchd by writing its property list under the home folder and running
 * launchctl through the injected runner. The file path and the configured uid tie the steps
 * together: writeRegistration puts the file where load and unloadFallback then point launchctl,
 * while unload and isLoaded address the service by its label. A launchctl result counts as success
 * only when it is 0.
 */
#include "Platform/LaunchdAgentRegistrar.h"

#include <unistd.h>

#include <system_error>

#include "Platform/AtomicFileWriter.h"
#include "Platform/LaunchdPropertyList.h"
#include "SweepwellAgent/ProcessRunner.h"

namespace fs = std::filesystem;

namespace platform {

LaunchdAgentRegistrar::LaunchdAgentRegistrar(Configuration configuration,
                                             std::shared_ptr<sweepwell::ProcessRunner> runner)
    : configuration_(std::move(configuration)), runner_(std::move(runner)) {}

bool LaunchdAgentRegistrar::isAvailable() const { return ::access(configuration_.launchctl.c_str(), X_OK) == 0; }

fs::path LaunchdAgentRegistrar::registrationFile() const {
    return configuration_.home / "Library/LaunchAgents" / (std::string(label) + ".plist");
}

bool LaunchdAgentRegistrar::writeRegistration(const AgentFiles& files) {
    const auto plist = registrationFile();
    try {
        // The plist path goes in twice, as the destination and as an argument the agent is started
        // with.
        AtomicFileWriter::replace(plist, renderLaunchdPropertyList(files, plist, configuration_.home));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int LaunchdAgentRegistrar::launchctl(const std::vector<std::string>& arguments) {
    return runner_->run(configuration_.launchctl, arguments);
}

bool LaunchdAgentRegistrar::load() {
    const auto plist = registrationFile().string();
    if (launchctl({"bootstrap", "gui/" + std::to_string(configuration_.uid), plist}) == 0) return true;
    return launchctl({"load", plist}) == 0;
}

bool LaunchdAgentRegistrar::unload() {
    return launchctl({"bootout", "gui/" + std::to_string(configuration_.uid) + "/" + label}) == 0;
}

// Names the file rather than the label, so it has to run before removeRegistration deletes that
// file.
bool LaunchdAgentRegistrar::unloadFallback() { return launchctl({"unload", registrationFile().string()}) == 0; }

bool LaunchdAgentRegistrar::isLoaded() {
    return launchctl({"print", "gui/" + std::to_string(configuration_.uid) + "/" + label}) == 0;
}

void LaunchdAgentRegistrar::removeRegistration() {
    std::error_code ignored;
    fs::remove(registrationFile(), ignored);
}

}  // namespace platform
