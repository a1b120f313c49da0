#pragma once

#include <chrono>
#include <memory>

namespace unaflow {

class Timer;

// The time source of timers and delayed work. Production code uses SteadyClock; tests inject a
// ManualClock and move time forward with advance(), so no test ever waits for real time.
class Clock {
public:
    using duration = std::chrono::steady_clock::duration;
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual time_point now() const = 0;

private:
    friend class Timer;
    // Asked once by each timer made on this clock. A clock that moves on its own answers false and
    // the timer waits for its entries on a thread of its own. A clock that moves only when told to
    // keeps the timer (weakly) and fires its due entries itself as it moves; it answers true, and
    // the timer starts no thread.
    virtual bool adoptTimer(const std::shared_ptr<Timer>&) { return false; }
};

}  // namespace unaflow
