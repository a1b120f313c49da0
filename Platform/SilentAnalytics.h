#pragma once

#include <string>

#include "Platform/Analytics.h"

namespace platform {

// The Linux client and the test double alike: it remembers the key it was started with.
class SilentAnalytics final : public Analytics {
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
