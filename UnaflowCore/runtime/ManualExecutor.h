#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/MainExecutor.h"

namespace unaflow {

// The main executor of tests: post() only queues the block, and the test runs the queue with
// drain() (or one block at a time with runOne()) on its own thread, which is then the "main" thread.
// Blocks posted while draining run in the same drain, after the blocks before them, so a drain ends
// only when nothing is left. Delayed blocks use the given clock (usually a ManualClock) and are
// moved to the queue by the first drain() or runOne() that finds them due. An exception escaping a
// block is reported through reportUncaughtError and the drain goes on.
class ManualExecutor final : public MainExecutor {
public:
    // Without a clock, postAfter() treats every delay as already passed.
    explicit ManualExecutor(std::shared_ptr<Clock> clock = nullptr);

    void post(std::function<void()> work) override;
    void postAfter(Clock::duration delay, std::function<void()> work) override;

    // True inside drain()/runOne() on the draining thread.
    bool isCurrent() const override;

    // Runs blocks until none is left; returns how many ran. A drain called while another one runs
    // (from inside a block, or from another thread) does nothing and returns 0: the running drain
    // carries on.
    std::size_t drain();
    // Runs the oldest block, if any; returns whether one ran (false, too, while a drain runs).
    bool runOne();

    // Blocks waiting to run, not counting delayed ones that are not due.
    std::size_t pendingCount() const;
    // Delayed blocks not yet due.
    std::size_t delayedCount() const;

private:
    struct Delayed {
        Clock::time_point due;
        std::uint64_t sequence;
        std::function<void()> work;
    };
    void moveDueLocked();
    std::size_t notDueLocked() const;
    bool runOneLocked(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<Clock> clock_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> ready_;
    std::vector<Delayed> delayed_;
    std::uint64_t nextSequence_ = 0;
    std::thread::id drainingThread_;
    bool draining_ = false;
};

}  // namespace unaflow
