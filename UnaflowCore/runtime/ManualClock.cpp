/*
 * Keeps the time and weak references to adopted timers under one mutex; an advance moves the time
 * first, then passes that same reading to each timer still alive.
 */
#include "UnaflowCore/runtime/ManualClock.h"

#include <algorithm>

#include "UnaflowCore/runtime/Timer.h"

namespace unaflow {

ManualClock::ManualClock(time_point start) : now_(start) {}

Clock::time_point ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::advance(duration step) {
    std::vector<std::shared_ptr<Timer>> timers;
    time_point now;
    {
        std::lock_guard lock(mutex_);
        if (step > duration::zero()) now_ += step;
        now = now_;
        std::erase_if(timers_, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : timers_) {
            if (auto timer = weak.lock()) timers.push_back(std::move(timer));
        }
    }
    // The mutex is released by now, so work started by fireDue can call now() or adoptTimer()
    // without deadlocking.
    for (const auto& timer : timers) timer->fireDue(now);
}

bool ManualClock::adoptTimer(const std::shared_ptr<Timer>& timer) {
    std::lock_guard lock(mutex_);
    timers_.push_back(timer);
    return true;
}

}  // namespace unaflow
