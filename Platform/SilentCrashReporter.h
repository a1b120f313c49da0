/*
 * Keeps the key given to start() and counts as started from then on; a second start() replaces the
 * key.
 */
#pragma once

#include <string>

#include "Platform/CrashReporter.h"

namespace platform {

class SilentCrashReporter final : public CrashReporter {
public:
    void start(const std::string& key) override {
        key_ = key;
        started_ = true;
    }
    bool isStarted() const override { return started_; }
    const std::string& key() const { return key_; }

private:
    bool started_ = false;
    std::string key_;
};

}  // namespace platform
