/*
 * Test double whose observers are driven by setCanCheckForUpdates(). A new observer gets the
 * current value at once and later only real changes.
 */
#pragma once

#include <mutex>
#include <vector>

#include "Platform/Updater.h"

namespace platform {

// For tests: the can-check value is set by hand and the checks are counted.
class FakeUpdater final : public Updater {
public:
    void start() override { started = true; }
    bool canCheckForUpdates() const override {
        const std::lock_guard lock(mutex_);
        return canCheck_;
    }
    void observeCanCheckForUpdates(Observer observer) override {
        // Calling an empty std::function throws, so one is never stored.
        if (!observer) return;
        bool value = false;
        {
            const std::lock_guard lock(mutex_);
            // Registering and reading the value under one lock means no change can slip between
            // them unseen.
            observers_.push_back(observer);
            value = canCheck_;
        }
        observer(value);
    }
    void checkForUpdates() override { ++checks; }

    void setCanCheckForUpdates(bool value) {
        std::vector<Observer> observers;
        {
            const std::lock_guard lock(mutex_);
            if (canCheck_ == value) return;
            canCheck_ = value;
            observers = observers_;
        }
        // Observers run from a copy with the mutex released, so one may call back into this object
        // without deadlock.
        for (const auto& observer : observers) observer(value);
    }

    bool started = false;
    int checks = 0;

private:
    mutable std::mutex mutex_;
    bool canCheck_ = false;
    std::vector<Observer> observers_;
};

}  // namespace platform
