#pragma once

#include "Platform/Updater.h"

namespace platform {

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

}  // namespace platform
