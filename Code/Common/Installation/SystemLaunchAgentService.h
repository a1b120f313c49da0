#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Code/Common/Installation/LaunchAgentService.h"

namespace platform {
class AgentRegistrar;
class FileOperations;
}  // namespace platform

namespace tessaloom {

// The manifest and the agent's registration on disk, over the platform's AgentRegistrar (systemd
// user units on Linux, launchd's argument vectors in the contract form).
//
// Files, all in the support folder (PlatformPaths::applicationSupport(), created when missing):
// "installed_plugins.txt" (every installed path followed by a line feed; a lone line feed when
// nothing is installed), the legacy "installed_plugins.json" (read once, migrated, deleted),
// "cleanup_agent_build" (the build version without a line break) and the agent's copy
// "SweepwellAgent" (from the installed program's libexec folder, with the execute bits added).
// Text files are written through AtomicFileWriter: a failed write keeps the old file.
//
// Only a build that registers touches the service manager: a build tree or a test run (the
// registrar's isInstalledBuild()) and Loomcut (Configuration::registersAgent false) log one line
// and leave the agent alone; the manifest is still kept.
//
// Thread safety: every operation holds the service's lock for its whole length, and callers are let
// in in the order they arrived (sign-out from the store and a finished download from a task never
// interleave their steps). The registrar bounds each service-manager child by a time-out, so no
// operation can hold the caller (the store's lock, at sign-out) indefinitely. Nothing throws.
class SystemLaunchAgentService final : public LaunchAgentService {
public:
    static constexpr const char* manifestName = "installed_plugins.txt";
    static constexpr const char* legacyManifestName = "installed_plugins.json";
    static constexpr const char* buildStampName = "cleanup_agent_build";
    static constexpr const char* agentName = "SweepwellAgent";

    using Log = std::function<void(const std::string&)>;

    struct Configuration {
        std::shared_ptr<platform::AgentRegistrar> registrar = nullptr;
        // The agent program the application ships (<prefix>/libexec/tessaloom/SweepwellAgent).
        std::filesystem::path agentSource = {};
        // False for Loomcut, which never registers the agent.
        bool registersAgent = true;
        // One line per call; standard output when empty.
        Log log = {};
        // The system calls of the atomic writes; the real ones when null. Must outlive the service.
        platform::FileOperations* fileOperations = nullptr;
    };

    explicit SystemLaunchAgentService(Configuration configuration);

    // Tessaloom's service: the systemd registrar of this build and the installed agent program.
    static std::shared_ptr<SystemLaunchAgentService> forTessaloom();
    // The one forTessaloom() service of the process, made on first use. AllPlugins (through the
    // application's services) and the download middleware must share it, so that its lock orders
    // their calls.
    static std::shared_ptr<SystemLaunchAgentService> shared();
    // Where `cmake --install` puts the agent program.
    static std::filesystem::path installedAgentProgram();
    // The bundle's build version, "0" when it has none.
    static std::string buildVersion();

    void writeManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) override;
    void removeManifest() override;
    void installAgentIfNeeded() override;
    void uninstallAgent() override;

    // The remaining operations of the registration, each whole under the lock as well.
    void installAgent();
    void loadAgent();
    void unloadAgent();
    bool isAgentLoaded();
    bool isAgentCurrent();
    bool copyAgentBinary();
    void writeBuildStamp();
    void migrateLegacyManifest();

    // The manifest's text for `plugins`: paths holding a line break are left out (and logged), as
    // one would read as two entries to the agent.
    std::string manifestText(const std::unordered_map<Plugin::Id, Plugin>& plugins);

private:
    // Lets callers in one at a time, in arrival order.
    class Turn {
    public:
        explicit Turn(SystemLaunchAgentService& service);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        SystemLaunchAgentService& service_;
    };

    std::filesystem::path supportFolder() const;
    bool registers();
    void writeText(const std::filesystem::path& destination, const std::string& text);

    void doWriteManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins);
    void doRemoveManifest();
    void doInstallAgentIfNeeded();
    void doUninstallAgent();
    void doInstallAgent();
    void doLoadAgent();
    void doUnloadAgent();
    bool doIsAgentCurrent();
    bool doCopyAgentBinary();
    void doWriteBuildStamp();
    void doMigrateLegacyManifest();

    Configuration configuration_;
    bool skipLogged_ = false;

    std::mutex mutex_;
    std::condition_variable turnChanged_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace tessaloom
