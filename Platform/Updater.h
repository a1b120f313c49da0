#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// The software-update controller: started once, it says whether a user-started check may run now
// and notifies every change of that answer.
class Updater {
public:
    using Observer = std::function<void(bool canCheckForUpdates)>;

    virtual ~Updater() = default;

    virtual void start() = 0;
    virtual bool canCheckForUpdates() const = 0;
    // Called with the current value at once and with every new value after it.
    virtual void observeCanCheckForUpdates(Observer observer) = 0;
    virtual void checkForUpdates() = 0;
};

// Linux builds are updated by their package manager: this updater never can check, so the
// command stays disabled.
class NullUpdater final : public Updater {
public:
    void start() override {}
    bool canCheckForUpdates() const override { return false; }
    void observeCanCheckForUpdates(Observer observer) override {
        if (observer) observer(false);
    }
    void checkForUpdates() override {}
};

// For tests: the can-check value is set by hand and the checks are counted.
class FakeUpdater final : public Updater {
public:
    void start() override { started = true; }
    bool canCheckForUpdates() const override {
        const std::lock_guard lock(mutex_);
        return canCheck_;
    }
    void observeCanCheckForUpdates(Observer observer) override {
        if (!observer) return;
        bool value = false;
        {
            const std::lock_guard lock(mutex_);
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
