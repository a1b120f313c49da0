#pragma once

#include <functional>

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

}  // namespace platform
