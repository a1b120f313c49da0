#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Updater.h"

namespace tessaloom {

// The application's side of the software updater: it owns the updater, starts it once, and publishes
// whether a user-started check may run now. The answer is false until the updater reports one, and
// follows every value the updater reports after that, on the thread that reports it. One model is
// made for the application and lives as long as it.
class UpdaterViewModel {
public:
    using Observer = std::function<void(bool canCheckForUpdates)>;

    explicit UpdaterViewModel(std::shared_ptr<platform::Updater> updater);
    ~UpdaterViewModel();
    UpdaterViewModel(const UpdaterViewModel&) = delete;
    UpdaterViewModel& operator=(const UpdaterViewModel&) = delete;

    bool canCheckForUpdates() const;
    // Called with every change of canCheckForUpdates() from now on, for as long as the model lives.
    void observe(Observer observer);
    // Starts one user-initiated check; the updater shows its own progress and result.
    void checkForUpdates();

    platform::Updater& updaterController() const { return *updater_; }

private:
    struct Published;

    std::shared_ptr<platform::Updater> updater_;
    std::shared_ptr<Published> published_;
};

}  // namespace tessaloom
