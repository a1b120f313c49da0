/*
 * Republishes the updater's can-check flag to the application's observers. The updater's callback
 * feeds Published::assign, which stores the value and then calls the observers; reading the flag
 * and adding an observer take the same mutex, since reports may arrive on another thread.
 */
#include "Modules/Root/UpdaterViewModel.h"

#include <utility>

namespace tessaloom {

struct UpdaterViewModel::Published {
    mutable std::mutex mutex;
    bool canCheck = false;
    std::vector<Observer> observers;

    void assign(bool value) {
        std::vector<Observer> toCall;
        {
            const std::lock_guard lock(mutex);
            // A repeated value notifies nobody. As the flag starts false, a first report of false
            // is silent too.
            if (canCheck == value) return;
            canCheck = value;
            // Copied so that the calls happen after the lock is released: an observer that calls
            // canCheckForUpdates() or observe() would otherwise lock this non-recursive mutex
            // twice.
            toCall = observers;
        }
        for (const auto& observer : toCall) observer(value);
    }
};

UpdaterViewModel::UpdaterViewModel(std::shared_ptr<platform::Updater> updater)
    : updater_(std::move(updater)), published_(std::make_shared<Published>()) {
    updater_->start();
    // The updater keeps its observers for its whole life; the model may go first, so the observer
    // holds the published value weakly.
    updater_->observeCanCheckForUpdates([weak = std::weak_ptr<Published>(published_)](bool value) {
        if (const auto published = weak.lock()) published->assign(value);
    });
}

UpdaterViewModel::~UpdaterViewModel() = default;

bool UpdaterViewModel::canCheckForUpdates() const {
    const std::lock_guard lock(published_->mutex);
    return published_->canCheck;
}

void UpdaterViewModel::observe(Observer observer) {
    // An empty function would throw once assign() called it.
    if (!observer) return;
    const std::lock_guard lock(published_->mutex);
    published_->observers.push_back(std::move(observer));
}

void UpdaterViewModel::checkForUpdates() { updater_->checkForUpdates(); }

}  // namespace tessaloom
