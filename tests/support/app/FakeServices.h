#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "BaseKit/InMemorySafetyStorage.h"
#include "Code/Common/Installation/LaunchAgentService.h"
#include "Modules/Root/AppServices.h"

namespace tessaloom::roottest {

// An agent service that does nothing, for tests that are not about the agent.
class NoLaunchAgent final : public LaunchAgentService {
public:
    void writeManifest(const std::unordered_map<Plugin::Id, Plugin>&) override {}
    void removeManifest() override {}
    void installAgentIfNeeded() override {}
    void uninstallAgent() override {}
};

// Records the agent calls in order, in a list the test shares with the form.
class RecordingLaunchAgentService final : public LaunchAgentService {
public:
    void writeManifest(const std::unordered_map<Plugin::Id, Plugin>& plugins) override {
        record("writeManifest(" + std::to_string(plugins.size()) + ")");
    }
    void removeManifest() override { record("removeManifest"); }
    void installAgentIfNeeded() override { record("installAgentIfNeeded"); }
    void uninstallAgent() override { record("uninstallAgent"); }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    void record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// In-memory storages, a recording agent service and a remover that does nothing: the services of an
// AppState in tests of any screen.
struct FakeServices {
    std::shared_ptr<basekit::InMemorySafetyStorage> keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<basekit::InMemorySafetyStorage> group = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<RecordingLaunchAgentService> agent = std::make_shared<RecordingLaunchAgentService>();

    AppServices services() const { return AppServices{keychain, group, agent, [](const std::filesystem::path&) {}}; }
};

}  // namespace tessaloom::roottest
