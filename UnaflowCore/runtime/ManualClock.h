#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "UnaflowCore/runtime/Clock.h"

namespace unaflow {

class Timer;

// A clock that moves only when a test tells it to. Timers created on it have no thread of their
// own: advance() fires every entry that has become due, in due order, on the calling thread, before
// it returns. Fired work is handed to its queue, so a test waits for it with `queue->sync([] {})`.
class ManualClock final : public Clock, public std::enable_shared_from_this<ManualClock> {
public:
    explicit ManualClock(time_point start = time_point{});

    time_point now() const override;

    // Moves time forward by `step` (negative steps are ignored) and fires what became due.
    void advance(duration step);

private:
    bool adoptTimer(const std::shared_ptr<Timer>& timer) override;

    mutable std::mutex mutex_;
    time_point now_;
    std::vector<std::weak_ptr<Timer>> timers_;
};

}  // namespace unaflow
