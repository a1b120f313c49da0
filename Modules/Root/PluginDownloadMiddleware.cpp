#include "Modules/Root/PluginDownloadMiddleware.h"

#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "API/clients/PluginsAPIClient.h"
#include "API/errors/APIError.h"
#include "API/transport/HTTPTransport.h"
#include "API/transport/URLRequest.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Code/Common/Installation/ProgressStepper.h"
#include "Code/Common/Installation/SystemLaunchAgentService.h"
#include "Modules/Root/RootFlow.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/runtime/TaskPool.h"

namespace fs = std::filesystem;

namespace tessaloom {

namespace {

constexpr const char* invalidLinkText = "The plugin's download address is not a secure (https) address.";
constexpr const char* failedDownloadText = "The plugin could not be downloaded.";

std::string tokenOf(const AppState& state) { return state.userForm.user().token.value_or(""); }

std::unordered_map<Plugin::Id, Plugin> pluginsOf(const AppState& state) {
    const auto& byId = state.allPlugins.byId();
    return {byId.begin(), byId.end()};
}

bool anyInstalled(const std::unordered_map<Plugin::Id, Plugin>& plugins) {
    for (const auto& [id, plugin] : plugins) {
        if (!plugin.fileURLs.empty()) return true;
    }
    return false;
}

}  // namespace

PluginDownloadMiddleware::PluginDownloadMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                                   std::shared_ptr<unaflow::DispatchQueue> queue)
    : unaflow::BaseMiddleware<AppState>(std::move(store), std::move(queue)) {}

PluginDownloadMiddleware::~PluginDownloadMiddleware() {
    std::lock_guard lock(tasksMutex_);
    for (auto& [id, task] : tasks_) task.handle.cancel();
}

PluginDownloadMiddleware::Environment PluginDownloadMiddleware::buildLiveEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>&) {
    return {.launchAgent = SystemLaunchAgentService::shared()};
}

PluginDownloadMiddleware::Environment PluginDownloadMiddleware::buildTestEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>&) {
    // No manifest service: a test that wants one gives it, and no test writes into the real home.
    return {};
}

std::vector<std::type_index> PluginDownloadMiddleware::actionTypes() const {
    return unaflow::actionTypesOf<Actions::DownloadPlugin, Actions::PluginDownloaded, Actions::PluginDeleted,
                                  Actions::Logout>();
}

std::vector<Plugin::Id> PluginDownloadMiddleware::runningDownloads() const {
    std::lock_guard lock(tasksMutex_);
    std::vector<Plugin::Id> ids;
    for (const auto& [id, task] : tasks_) ids.push_back(id);
    return ids;
}

void PluginDownloadMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    if (const auto* download = action.as<Actions::DownloadPlugin>()) {
        startDownload(download->plugin, state);
    } else if (const auto* downloaded = action.as<Actions::PluginDownloaded>()) {
        pluginDownloaded(*downloaded, state);
    } else if (const auto* deleted = action.as<Actions::PluginDeleted>()) {
        pluginDeleted(deleted->id, state);
    } else if (action.as<Actions::Logout>()) {
        logout();
    }
}

void PluginDownloadMiddleware::startDownload(const Plugin& plugin, const AppState& state) {
    auto store = this->store();
    if (!store) return;
    std::lock_guard lock(tasksMutex_);
    if (tasks_.contains(plugin.id)) return;
    const auto taskToken = ++nextToken_;
    const std::weak_ptr<PluginDownloadMiddleware> weak =
        std::static_pointer_cast<PluginDownloadMiddleware>(this->shared_from_this());
    const auto maxArchiveBytes = environment ? environment->maxArchiveBytes : InstallationLimits::maxArchiveBytes;
    // `state` is the one right after this request: a sign-out reduced since then makes its reports stale.
    auto body = [weak, store, id = plugin.id, token = tokenOf(state), signIn = state.downloadForm.signIn,
                 maxArchiveBytes, taskToken](std::stop_token stop) {
        download(weak, store, id, token, signIn, maxArchiveBytes, taskToken, std::move(stop));
    };
    // The entry is in place before the task can look for it: the lock is held across the spawn.
    auto& pool = environment && environment->tasks ? *environment->tasks : unaflow::TaskPool::shared();
    tasks_[plugin.id] = Task{taskToken, pool.spawn(std::move(body))};
}

template <class Report>
bool PluginDownloadMiddleware::finishTask(const Plugin::Id& id, std::uint64_t taskToken, const std::stop_token& stop,
                                          Report&& report) {
    std::lock_guard lock(tasksMutex_);
    const auto entry = tasks_.find(id);
    const bool own = entry != tasks_.end() && entry->second.token == taskToken;
    if (own) tasks_.erase(entry);
    if (!own || stop.stop_requested()) return false;
    report();
    return true;
}

void PluginDownloadMiddleware::download(std::weak_ptr<PluginDownloadMiddleware> weak,
                                        std::shared_ptr<unaflow::Store<AppState>> store, Plugin::Id id,
                                        std::string token, std::uint64_t signIn, std::int64_t maxArchiveBytes,
                                        std::uint64_t taskToken, std::stop_token stop) {
    // Removes this task's entry without reporting (after a cancel, or when the middleware is gone).
    const auto forget = [&] {
        if (const auto self = weak.lock()) self->finishTask(id, taskToken, stop, [] {});
    };
    std::vector<fs::path> placed;
    try {
        const std::string link = api::PluginsAPIClient::pluginDownload(token, id.value, stop);
        const fs::path archive = FilesManager::newArchivePath();

        std::optional<ProgressStepper> stepper;
        std::int64_t counted = 0;
        bool startReported = false;
        // Progress goes to the screens only: a line per step was noise on the console. The stop token
        // only spares the work: the cancel comes after the sign-out is reduced, and a report may always
        // pass the check just before it, so the form drops a report of an earlier sign-in itself.
        const auto report = [&](double step, bool /*changed*/) {
            if (stop.stop_requested()) return;
            store->dispatch(Actions::UpdatePluginDownloading{id, step, signIn});
        };
        const auto onProgress = [&](std::int64_t completed, std::int64_t total) {
            if (!stepper) {
                // The length is known with the first byte at the latest; until then only 0.0 is due.
                if (completed == 0 && total < 0) {
                    if (!std::exchange(startReported, true)) report(0.0, false);
                    return;
                }
                stepper.emplace(total);
                const auto first = stepper->start();
                if (!std::exchange(startReported, true)) {
                    for (const double step : first) report(step, false);
                }
            }
            if (completed > counted) {
                for (const double step : stepper->advance(static_cast<std::uint64_t>(completed - counted))) {
                    report(step, true);
                }
                counted = completed;
            }
        };
        api::HTTPTransport::download(api::URLRequest(link), archive, stop, onProgress, maxArchiveBytes);

        placed = FilesManager::installPlugin(archive, stop);
        // The sign-out may have come while the items were placed: then they go again, and nothing
        // is reported for a user who is gone.
        const auto self = weak.lock();
        const bool signedInAsBefore = store->state() && tokenOf(*store->state()) == token;
        const bool reported =
            self && signedInAsBefore && self->finishTask(id, taskToken, stop, [&] {
                store->dispatch(Actions::PluginDownloaded{id, placed});
            });
        if (!reported) {
            forget();
            for (const auto& failure : FilesManager::removeItems(placed)) {
                std::cout << "[PluginDownloadMiddleware] Failed to remove " << failure.path << " after a cancelled install: "
                          << failure.reason << std::endl;
            }
        }
    } catch (...) {
        const auto error = std::current_exception();
        bool cancelled = stop.stop_requested();
        std::string text = unaflow::localizedDescription(error);
        try {
            std::rethrow_exception(error);
        } catch (const unaflow::CancellationError&) {
            cancelled = true;
        } catch (const api::APIError& failure) {
            // The client's address errors carry no text; the alert must still say what went wrong.
            if (text.empty() && failure.kind() == api::APIError::Kind::invalidURL) text = invalidLinkText;
        } catch (...) {
        }
        if (text.empty()) text = failedDownloadText;
        // As for a success: no alert about a download of a user who has signed out since.
        const auto self = weak.lock();
        const bool signedInAsBefore = store->state() && tokenOf(*store->state()) == token;
        if (cancelled || !self || !signedInAsBefore ||
            !self->finishTask(id, taskToken, stop, [&] {
                store->dispatch(Actions::DownloadPluginError{id, text});
            })) {
            forget();
        }
    }
}

void PluginDownloadMiddleware::pluginDownloaded(const Actions::PluginDownloaded& downloaded, const AppState& state) {
    if (!environment || !environment->launchAgent) return;
    auto plugins = pluginsOf(state);
    if (const auto found = plugins.find(downloaded.id); found != plugins.end()) {
        found->second.fileURLs = downloaded.pluginURLs;
    }
    environment->launchAgent->writeManifest(plugins);
    environment->launchAgent->installAgentIfNeeded();
}

void PluginDownloadMiddleware::pluginDeleted(const Plugin::Id& id, const AppState& state) {
    // AllPlugins has already forgotten the files (this is the state after the deletion), so they are
    // taken from what it set aside for this plugin.
    const auto failures = FilesManager::removeItems(state.allPlugins.filesOfDeletedPlugin(id));
    if (!failures.empty()) {
        std::string text;
        for (const auto& failure : failures) {
            if (!text.empty()) text += "\n";
            text += "Could not remove " + failure.path.string() + ": " + failure.reason;
        }
        if (auto store = this->store()) store->dispatch(unaflow::Actions::Error(text, RootFlow::id()));
    }
    if (!environment || !environment->launchAgent) return;
    auto plugins = pluginsOf(state);
    plugins.erase(id);
    environment->launchAgent->writeManifest(plugins);
    if (!anyInstalled(plugins)) {
        environment->launchAgent->removeManifest();
        environment->launchAgent->uninstallAgent();
    }
}

void PluginDownloadMiddleware::cancelAll() {
    BaseMiddleware::cancelAll();
    logout();
}

void PluginDownloadMiddleware::logout() {
    // The manifest and the agent are AllPlugins' part of the sign-out, done in its reduction.
    std::lock_guard lock(tasksMutex_);
    for (auto& [id, task] : tasks_) task.handle.cancel();
    tasks_.clear();
}

}  // namespace tessaloom
