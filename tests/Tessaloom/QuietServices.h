#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/InMemoryUserDefaults.h"
#include "Platform/FakeUpdater.h"
#include "Platform/SilentAnalytics.h"
#include "Platform/SilentCrashReporter.h"
#include "Tessaloom/TessaloomApp.h"

namespace tessaloom::testing {

// An agent service that registers nothing and writes no manifest.
class QuietAgent final : public LaunchAgentService {
public:
    void writeManifest(const std::unordered_map<Plugin::Id, Plugin>&) override {}
    void removeManifest() override {}
    void installAgentIfNeeded() override {}
    void uninstallAgent() override {}
};

// Start-up services that reach nothing outside the process: a fake updater, silent analytics and
// crash reporting, in-memory defaults and UI-testing keychain, no workspace or save dialog, and the
// stored state kept in `keychain` and `groupDefaults`. The caller adds the executors.
inline TessaloomApp::Services quietServices(platform::DeepLinkClient& deepLinkClient,
                                            std::shared_ptr<basekit::SafetyStorage> keychain,
                                            std::shared_ptr<basekit::SafetyStorage> groupDefaults) {
    TessaloomApp::Services services;
    services.updater = std::make_shared<platform::FakeUpdater>();
    services.analytics = std::make_shared<platform::SilentAnalytics>();
    services.crashReporter = std::make_shared<platform::SilentCrashReporter>();
    services.deepLinkClient = &deepLinkClient;
    services.standardDefaults = std::make_shared<basekit::InMemoryUserDefaults>();
    services.uiTestingKeychain = [] { return std::make_shared<basekit::InMemorySafetyStorage>(); };
    services.appServices = [keychain, groupDefaults, agent = std::make_shared<QuietAgent>()] {
        return AppServices{keychain, groupDefaults, agent, [](const std::filesystem::path&) {}};
    };
    services.installWorkspace = false;
    return services;
}

}  // namespace tessaloom::testing
