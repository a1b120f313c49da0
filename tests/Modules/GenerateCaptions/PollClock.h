#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "Modules/GenerateCaptions/RemoteTranscription.h"
#include "UnaflowCore/runtime/Timer.h"

namespace tessaloom::testing {

// The poll waits of a remote run on a timer whose clock the test moves: the test learns when a wait
// has begun (its end is on the timer), then moves the clock past it.
class PollClock {
public:
    explicit PollClock(std::shared_ptr<unaflow::Timer> timer) : state_(std::make_shared<State>()), timer_(std::move(timer)) {}

    RemoteTranscription::Sleep sleep() const {
        return [state = state_, timer = timer_](unaflow::Clock::duration duration, std::stop_token stop) {
            sleepOn(timer, duration, std::move(stop), [&state, duration] {
                std::lock_guard lock(state->mutex);
                state->waits.push_back(duration);
                state->changed.notify_all();
            });
        };
    }

    // True once `count` waits have begun; false after a safety limit (a broken test, not a measure).
    bool waitForWaits(std::size_t count) const {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return state_->waits.size() >= count; });
    }

    std::vector<unaflow::Clock::duration> waits() const {
        std::lock_guard lock(state_->mutex);
        return state_->waits;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<unaflow::Clock::duration> waits;
    };
    std::shared_ptr<State> state_;
    std::shared_ptr<unaflow::Timer> timer_;
};

}  // namespace tessaloom::testing
