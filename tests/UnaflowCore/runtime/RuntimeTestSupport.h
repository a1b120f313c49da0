/*
 * Gives tests the means to drive publishers by hand and to record what comes out. A source passes
 * each signal to the sinks that have subscribed to it, a recorder turns received signals into
 * texts in arrival order, and a scoped catcher diverts uncaught errors into a list. Each guards
 * its lists with a mutex and hands out copies, so a test may read on one thread what another has
 * written.
 */
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UnaflowCore/LocalizedError.h"
#include "UnaflowCore/Publisher.h"
#include "UnaflowCore/UncaughtError.h"

namespace runtimetest {

// A source the test drives by hand: it remembers every subscriber and sends to all of them.
template <class T, class E = std::exception_ptr>
class ManualSource {
public:
    unaflow::Publisher<T, E> publisher() {
        // The closures capture the shared state and not this, so subscribing and cancelling still
        // work after the ManualSource is gone.
        return unaflow::Publisher<T, E>::create([state = state_](std::shared_ptr<unaflow::Sink<T, E>> sink) {
            std::lock_guard lock(state->mutex);
            ++state->subscriptions;
            state->sinks.push_back(std::move(sink));
            // Only counts the cancel. The sink stays in the list, so later sends still reach it
            // and show whether the chain drops them.
            return unaflow::Cancellable([state] {
                std::lock_guard lock(state->mutex);
                ++state->cancels;
            });
        });
    }
    void send(T value) {
        for (auto& sink : sinks()) sink->receive(value);
    }
    void finish() {
        for (auto& sink : sinks()) sink->receiveCompletion(std::nullopt);
    }
    void fail(E error) {
        for (auto& sink : sinks()) sink->receiveCompletion(error);
    }
    int subscriptions() const {
        std::lock_guard lock(state_->mutex);
        return state_->subscriptions;
    }
    int cancels() const {
        std::lock_guard lock(state_->mutex);
        return state_->cancels;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<std::shared_ptr<unaflow::Sink<T, E>>> sinks;
        int subscriptions = 0;
        int cancels = 0;
    };
    // Returns a copy so that sinks are called with the mutex free. A handler may then subscribe or
    // cancel, which take the same non-recursive mutex, without deadlock. A sink added during a
    // send does not get that value.
    std::vector<std::shared_ptr<unaflow::Sink<T, E>>> sinks() {
        std::lock_guard lock(state_->mutex);
        return state_->sinks;
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// What a subscription received, in order: "v:<value>", "finished" or "failed:<error>".
class Recorder {
public:
    template <class T, class E>
    unaflow::Cancellable subscribe(const unaflow::Publisher<T, E>& publisher) {
        // The handlers capture this, so the recorder must outlive the subscription: declare it
        // before the handle, which is then destroyed first.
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
        // The comma goes before each element but the first, so {1, 2} gives "[1,2]" and an empty
        // vector gives "[]".
        for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
        return text + "]";
    }

    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// Captures what reaches reportUncaughtError while it lives.
class UncaughtErrors {
public:
    UncaughtErrors() {
        // The handler captures this, which is why copying is deleted and why the destructor
        // reinstates the previous handler. Nested instances must go in reverse order of creation,
        // or an outdated handler would be put back.
        previous_ = unaflow::setUncaughtErrorHandler([this](std::string_view context, const std::exception_ptr& error) {
            std::lock_guard lock(mutex_);
            reports_.push_back(std::string(context) + ": " + unaflow::localizedDescription(error));
        });
    }
    ~UncaughtErrors() { unaflow::setUncaughtErrorHandler(std::move(previous_)); }
    UncaughtErrors(const UncaughtErrors&) = delete;
    UncaughtErrors& operator=(const UncaughtErrors&) = delete;

    std::vector<std::string> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;
    unaflow::UncaughtErrorHandler previous_;
};

}  // namespace runtimetest
