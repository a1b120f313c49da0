#pragma once

#include <chrono>

namespace unaflow {

// The time source of timers and delayed work. Production code uses SteadyClock; tests inject a
// ManualClock and move time forward with advance(), so no test ever waits for real time.
class Clock {
public:
    using duration = std::chrono::steady_clock::duration;
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual time_point now() const = 0;
};

}  // namespace unaflow
