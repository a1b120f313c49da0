/*
 * Gives tests a publisher whose values and completion they send by hand, and counts subscriptions
 * and cancels. Publishers from one source, and copies of the source, share one state, so a send
 * reaches the sinks of them all. The closures hold that state too, so it can outlive the source.
 */
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/runtime/Sink.h"

namespace unaflowtest {

// A source the test drives by hand: it remembers every subscriber and sends to all of them.
template <class T, class E = std::exception_ptr>
class ManualSource {
public:
    unaflow::Publisher<T, E> publisher() const {
        return unaflow::Publisher<T, E>::create([state = state_](std::shared_ptr<unaflow::Sink<T, E>> sink) {
            std::lock_guard lock(state->mutex);
            ++state->subscriptions;
            state->sinks.push_back(std::move(sink));
            // Cancelling only adds to the count: the sink stays listed and later sends still call
            // it.
            return unaflow::Cancellable([state] {
                std::lock_guard lock(state->mutex);
                ++state->cancels;
            });
        });
    }
    void send(const T& value) const {
        for (const auto& sink : sinks()) sink->receive(value);
    }
    void finish() const {
        for (const auto& sink : sinks()) sink->receiveCompletion(std::nullopt);
    }
    void fail(const E& error) const {
        for (const auto& sink : sinks()) sink->receiveCompletion(error);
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
    // Returns a copy so that sinks are called without the lock; a receiver can then subscribe or
    // cancel without deadlock. A sink added during a send gets only later ones.
    std::vector<std::shared_ptr<unaflow::Sink<T, E>>> sinks() const {
        std::lock_guard lock(state_->mutex);
        return state_->sinks;
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace unaflowtest
