#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Installation/InstallationLimits.h"
#include "Code/Common/Installation/LaunchAgentService.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/runtime/TaskHandle.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace unaflow {
class TaskPool;
}

namespace tessaloom {

// What the download middleware works with. The live environment shares the application's one
// manifest and agent service and the shared task pool; the test environment has no manifest service
// (the middleware then leaves the manifest and the agent alone).
struct PluginDownloadEnvironment {
    std::shared_ptr<LaunchAgentService> launchAgent;
    // Where the downloads run; the shared task pool when null. Must outlive the middleware.
    unaflow::TaskPool* tasks = nullptr;
    // The largest archive a download accepts.
    std::int64_t maxArchiveBytes = InstallationLimits::maxArchiveBytes;
};

// Installs plugins and keeps the install manifest and the clean-up agent in step with what is
// installed.
//
// Actions::DownloadPlugin starts one task for the plugin on the task pool: the archive's link from
// the backend (with the signed-in token), the archive streamed (https only) into the support folder
// with progress in tenths (Actions::UpdatePluginDownloading, from 0.0; each later step also printed,
// one line when the step changes), then
// FilesManager::installPlugin. It ends with Actions::PluginDownloaded, or Actions::DownloadPluginError
// with the error's text.
//
// The task table (one entry per plugin, under a lock) decides what runs:
//   - a DownloadPlugin for a plugin whose task still runs is ignored: two installs of one plugin
//     would place two copies, one of them recorded nowhere;
//   - a task removes only its own entry when it ends;
//   - Actions::Logout cancels every task and empties the table. A cancelled task dispatches nothing
//     more, whatever step it was in; what it had placed is removed again (it asks its stop token once
//     more after the install, under the table's lock, so a cancel can never land between that check
//     and its PluginDownloaded). The cancel comes only when this middleware's queue reaches the
//     sign-out, after its reduction: until then a task may still report progress, which carries the
//     sign-in its download started in (DownloadForm ignores it), and a task that ends meanwhile
//     reports neither its result nor its failure once the signed-in token has changed.
//
// Actions::PluginDownloaded rewrites the manifest with the new files and registers the agent when
// needed; Actions::PluginDeleted removes the files AllPlugins forgot for the plugin (only inside the
// Motion Templates folder, going on after a failure, a file already gone counting as removed; one
// unaflow::Actions::Error for the root flow names what stayed) and rewrites the manifest, or removes
// it and unregisters the agent when nothing is installed any more. On Actions::Logout the middleware
// only cancels its tasks: AllPlugins removes the manifest and unregisters the agent in its reduction.
class PluginDownloadMiddleware final : public unaflow::BaseMiddleware<AppState>,
                                       public unaflow::ReducibleMiddleware<AppState>,
                                       public unaflow::EnvironmentMiddleware<AppState, PluginDownloadEnvironment> {
public:
    PluginDownloadMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);
    // Cancels the running downloads; they dispatch nothing more.
    ~PluginDownloadMiddleware() override;

    static Environment buildLiveEnvironment(const std::shared_ptr<unaflow::Store<AppState>>& store);
    static Environment buildTestEnvironment(const std::shared_ptr<unaflow::Store<AppState>>& store);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    std::vector<std::type_index> actionTypes() const override;
    // Besides the effects, cancels every download as a sign-out does (without touching the manifest
    // or the agent): the cancelled tasks dispatch nothing more and remove what they had placed.
    void cancelAll() override;

    // The plugins whose download task runs now.
    std::vector<Plugin::Id> runningDownloads() const;

private:
    struct Task {
        std::uint64_t token = 0;
        unaflow::TaskHandle handle;
    };

    void startDownload(const Plugin& plugin, const AppState& state);
    void pluginDownloaded(const Actions::PluginDownloaded& downloaded, const AppState& state);
    void pluginDeleted(const Plugin::Id& id, const AppState& state);
    void logout();

    // The task's body; runs on the task pool.
    static void download(std::weak_ptr<PluginDownloadMiddleware> weak, std::shared_ptr<unaflow::Store<AppState>> store,
                         Plugin::Id id, std::string token, std::uint64_t signIn, std::int64_t maxArchiveBytes,
                         std::uint64_t taskToken, std::stop_token stop);

    // Under the table's lock: whether the task still may report (not cancelled, its entry still its
    // own), then `report` (dispatching its result) and the removal of its entry.
    template <class Report>
    bool finishTask(const Plugin::Id& id, std::uint64_t taskToken, const std::stop_token& stop, Report&& report);

    mutable std::mutex tasksMutex_;
    std::unordered_map<Plugin::Id, Task> tasks_;
    std::uint64_t nextToken_ = 0;
};

}  // namespace tessaloom
