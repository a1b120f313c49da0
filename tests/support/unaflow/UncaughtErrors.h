/*
 * Records reported uncaught errors so that a test can inspect them. The constructor installs a
 * handler and keeps the one it replaced, and the destructor puts that one back, so nested captures
 * must end in reverse order.
 */
#pragma once

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/errors/UncaughtError.h"

namespace unaflowtest {

// Captures what reaches reportUncaughtError while it lives.
class UncaughtErrors {
public:
    UncaughtErrors() {
        previous_ = unaflow::setUncaughtErrorHandler([this](std::string_view context, const std::exception_ptr& error) {
            // Both lists grow under one lock, so the same index in each means the same report.
            std::lock_guard lock(mutex_);
            contexts_.emplace_back(context);
            reports_.push_back(std::string(context) + ": " + unaflow::localizedDescription(error));
        });
    }
    ~UncaughtErrors() { unaflow::setUncaughtErrorHandler(std::move(previous_)); }
    // The installed handler holds this object's address, and a copy would restore the previous
    // handler a second time.
    UncaughtErrors(const UncaughtErrors&) = delete;
    UncaughtErrors& operator=(const UncaughtErrors&) = delete;

    // "context: description" for each report.
    std::vector<std::string> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    // The context of each report.
    std::vector<std::string> contexts() const {
        std::lock_guard lock(mutex_);
        return contexts_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;
    std::vector<std::string> contexts_;
    unaflow::UncaughtErrorHandler previous_;
};

}  // namespace unaflowtest
