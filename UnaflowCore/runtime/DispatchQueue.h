#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/Executor.h"

namespace unaflow {

class Timer;
class WorkItem;

// A labelled queue of blocks, multiplexed with every other queue on one injected executor (in the
// application the ThreadPool made at start-up; in a test its own pool, or a ManualExecutor that the
// test drains).
//
// Serial queues run one block at a time, in the order the blocks were submitted. Concurrent queues
// start blocks in submission order and may run several at once; a barrier block waits for the blocks
// before it and runs alone. A block never runs inline in async().
//
// sync() and syncBarrier() run the block on the calling thread once the blocks before it are done.
// On a serial queue the caller runs the earlier blocks itself, in order, whenever no worker is at
// them: when none has started yet, and when the worker running them hands the queue back to the
// pool (it does so after a batch, for fairness) while the caller is parked. So a serial sync never
// waits for a free worker (on a concurrent queue a barrier sync does wait for the blocks already
// handed to workers). They refuse (std::logic_error) to wait for a queue
// whose block the calling thread is already inside, directly or through nested syncs.
//
// Lifetime: submitted blocks keep the queue alive until they have run, so a queue may be released
// from inside its own block. Delayed blocks do not: when the queue is gone at their due time they
// are dropped. An exception escaping a block is reported through reportUncaughtError with the
// queue's label and goes no further.
class DispatchQueue final : public Executor, public std::enable_shared_from_this<DispatchQueue> {
public:
    // `timer` serves asyncAfter(); without one the queue uses Timer::shared() (the steady clock).
    static std::shared_ptr<DispatchQueue> serial(std::string label, std::shared_ptr<Executor> pool,
                                                 std::shared_ptr<Timer> timer = nullptr);
    static std::shared_ptr<DispatchQueue> concurrent(std::string label, std::shared_ptr<Executor> pool,
                                                     std::shared_ptr<Timer> timer = nullptr);

    ~DispatchQueue() override;
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const std::string& label() const;
    bool isSerial() const;

    // True while the calling thread runs a block of this queue (a sync block included), and also
    // inside a sync block of another queue that such a block is waiting for.
    bool isCurrent() const;

    // Same as async(); lets a queue stand wherever an Executor is expected.
    void post(std::function<void()> work) override;

    void async(std::function<void()> work);
    // Runs the item unless it is cancelled before its turn.
    void async(std::shared_ptr<WorkItem> item);
    // On a serial queue the same as async().
    void asyncBarrier(std::function<void()> work);

    // For a caller that must submit under a lock of its own (to keep its order) but should not wake a
    // worker while holding it: queues the block as async() does and answers true when the caller
    // must call wake() once its lock is released; until then the block waits (a sync() still runs
    // it). A burst of blocks needs one wake() at most. A concurrent queue starts the block at once
    // and answers false.
    [[nodiscard]] bool asyncWithoutWake(std::function<void()> work);
    // Hands queued blocks to a worker unless one is already on them.
    void wake();

    // Submits the block once the timer's clock reaches `deadline` (or after `delay` from now on that
    // clock). The returned item cancels it.
    std::shared_ptr<WorkItem> asyncAfter(Clock::time_point deadline, std::function<void()> work);
    std::shared_ptr<WorkItem> asyncAfter(Clock::duration delay, std::function<void()> work);
    void asyncAfter(Clock::time_point deadline, std::shared_ptr<WorkItem> item);

    // Runs `f` on the calling thread after the blocks submitted before it, with the queue's ordering
    // and exclusion, and returns its result; an exception from `f` reaches the caller.
    template <class F>
    auto sync(F&& f) -> std::remove_cvref_t<std::invoke_result_t<F&>> {
        return syncWith<F>(std::forward<F>(f), false);
    }
    template <class F>
    auto syncBarrier(F&& f) -> std::remove_cvref_t<std::invoke_result_t<F&>> {
        return syncWith<F>(std::forward<F>(f), true);
    }

    // The clock that asyncAfter() measures delays on.
    Clock::time_point now() const;
    const std::shared_ptr<Timer>& timer() const;

    struct Impl;

private:
    explicit DispatchQueue(std::unique_ptr<Impl> impl);

    template <class F>
    auto syncWith(F&& f, bool barrier) -> std::remove_cvref_t<std::invoke_result_t<F&>> {
        using Result = std::remove_cvref_t<std::invoke_result_t<F&>>;
        if constexpr (std::is_void_v<Result>) {
            runSync([&f] { f(); }, barrier);
        } else {
            std::optional<Result> result;
            runSync([&f, &result] { result.emplace(f()); }, barrier);
            return std::move(*result);
        }
    }
    void runSync(const std::function<void()>& block, bool barrier);

    std::unique_ptr<Impl> impl_;
};

}  // namespace unaflow
