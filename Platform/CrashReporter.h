#pragma once

#include <string>

namespace platform {

// The crash-reporting client. Configured at launch; the Linux build collects and sends nothing,
// so there is no configuration file whose absence could stop the application.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void start(const std::string& key) = 0;
    virtual bool isStarted() const = 0;
};

}  // namespace platform
