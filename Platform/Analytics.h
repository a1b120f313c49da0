#pragma once

#include <string>

namespace platform {

// The analytics client. Started with its key; the Linux build sends nothing anywhere.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void start(const std::string& key) = 0;
    virtual bool isStarted() const = 0;
};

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
