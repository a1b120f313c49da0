#pragma once

#include <functional>
#include <memory>

#include "UnaflowCore/runtime/Clock.h"

namespace unaflow {

// Calls short callbacks once a clock reaches their due time. On a real clock one thread per timer
// waits for the earliest entry; a clock that moves only when told to (ManualClock) adopts the timer
// instead, and there is no thread: the clock fires the entries as it moves. A callback only hands work on (to a queue); it must not block. Entries due at the same
// time fire in the order they were scheduled. Destroying the timer drops the entries not yet fired.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> create(std::shared_ptr<Clock> clock);
    // A process-wide timer on the steady clock, for queues that were not given one.
    static std::shared_ptr<Timer> shared();

    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void schedule(Clock::time_point due, std::function<void()> fire);

    const std::shared_ptr<Clock>& clock() const { return clock_; }

    struct State;  // defined where the timer is implemented

private:
    explicit Timer(std::shared_ptr<Clock> clock);
    friend class ManualClock;  // fires what became due when it moves
    void fireDue(Clock::time_point now);

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<State> state_;
};

}  // namespace unaflow
