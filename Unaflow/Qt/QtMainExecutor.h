#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/runtime/Timer.h"

namespace unaflow {

// The main executor of the applications: blocks posted from any thread run one by one, in the order
// they were posted, on the thread of the QCoreApplication, from its event loop. Delayed blocks wait on
// the given timer (its clock decides when they are due; a ManualClock in tests) and then join the
// queue like any other post. Give it to the store as StoreRuntime::main, so state-changed
// notifications arrive on the GUI thread.
//
// Blocks are kept in one queue of our own and the loop is woken with one queued call per batch, so
// the order across threads is the order of post() calls, not of Qt's per-thread event queues.
class QtMainExecutor final : public MainExecutor {
public:
    // Needs a QCoreApplication. Without a timer, delayed blocks wait on Timer::shared().
    static std::shared_ptr<QtMainExecutor> create(std::shared_ptr<Timer> timer = nullptr);

    void post(std::function<void()> work) override;
    void postAfter(Clock::duration delay, std::function<void()> work) override;
    bool isCurrent() const override;

    // Blocks posted and not yet run (delayed ones count once they are due).
    std::size_t pendingCount() const;

    struct Queue;  // shared with the calls queued on the event loop

private:
    QtMainExecutor(std::shared_ptr<Timer> timer);

    std::shared_ptr<Timer> timer_;
    std::shared_ptr<Queue> queue_;
};

// For widget tests: runs the event loop until nothing is left that is ready now (posted events,
// deferred deletions and, when given, every block of `executor`, including blocks those blocks post).
// Never waits for time to pass; delayed work becomes ready only when its clock moves.
void pumpEvents(const QtMainExecutor* executor = nullptr);

}  // namespace unaflow
