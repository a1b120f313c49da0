#pragma once

// Helpers of the runtime tests: hand-driven sources, a recorder of what a subscription received,
// and the capture of uncaught errors.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UnaflowCore/runtime/Publisher.h"
#include "unaflow/ManualSource.h"
#include "unaflow/UncaughtErrors.h"

namespace runtimetest {

using unaflowtest::ManualSource;
using unaflowtest::UncaughtErrors;

// What a subscription received, in order: "v:<value>", "finished" or "failed:<error>".
class Recorder {
public:
    template <class T, class E>
    unaflow::Cancellable subscribe(const unaflow::Publisher<T, E>& publisher) {
        return publisher.sink([this](T value) { add("v:" + describe(value)); },
                              [this](std::optional<E> failure) {
                                  add(failure ? "failed:" + describe(*failure) : std::string("finished"));
                              });
    }
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }

private:
    static std::string describe(int value) { return std::to_string(value); }
    static std::string describe(const unaflow::Never&) { return {}; }  // cannot happen
    static std::string describe(const std::string& value) { return value; }
    static std::string describe(const std::vector<int>& values) {
        std::string text = "[";
        for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
        return text + "]";
    }

    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

}  // namespace runtimetest
