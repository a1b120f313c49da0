#include "tests/support/TrackedPool.h"

#include <atomic>
#include <thread>
#include <utility>

#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"

namespace testsupport {

struct TrackedPool::Count {
    std::atomic<std::size_t> unfinished{0};
};

TrackedPool::TrackedPool(std::size_t threadCount)
    : count_(std::make_shared<Count>()), pool_(std::make_shared<unaflow::ThreadPool>(threadCount, "test.pool")) {}

// The pool's own destructor lets the blocks already posted finish, then joins its threads.
TrackedPool::~TrackedPool() = default;

void TrackedPool::post(std::function<void()> work) {
    count_->unfinished.fetch_add(1);
    pool_->post([count = count_, work = std::move(work)] {
        // Counted down even when the block throws (the pool reports that and goes on).
        struct Done {
            Count& count;
            ~Done() { count.unfinished.fetch_sub(1); }
        } done{*count};
        work();
    });
}

bool TrackedPool::idle() const { return count_->unfinished.load() == 0; }

::testing::AssertionResult drainUntilQuiet(unaflow::ManualExecutor& main, const TrackedPool& pool,
                                           std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The pool first: what a block posted before the pool went idle is on the main queue below.
        const bool poolBusy = !pool.idle();
        if (main.drain() == 0 && !poolBusy) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > giveUp) {
            return ::testing::AssertionFailure() << "the store's queues were still busy after " << limit.count() << " ms";
        }
        if (poolBusy) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace testsupport
