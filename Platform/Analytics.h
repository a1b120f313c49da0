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

}  // namespace platform
