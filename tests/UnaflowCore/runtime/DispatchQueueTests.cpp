/*
 * Exercises dispatch queues on thread pools and on a manual executor: ordering, exclusion, sync,
 * barriers, cancelled and delayed work, and release. Blocks are mostly posted with async, and a
 * closing sync then waits for everything posted earlier and makes the results readable on the test
 * thread. Promises, latches and shared futures hold blocks at chosen points, so that the order
 * under test is forced and not left to luck. Delayed blocks hang on a manual clock and come due
 * only when a test advances it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/runtime/Timer.h"
#include "UnaflowCore/runtime/WorkItem.h"
#include "unaflow/RuntimeTestSupport.h"

using namespace std::chrono_literals;
using unaflow::DispatchQueue;
using unaflow::ManualClock;
using unaflow::ThreadPool;
using unaflow::Timer;
using unaflow::WorkItem;

namespace {

// The timer is built on the clock the tests advance, so no delayed test waits in real time. Four
// workers leave room for blocks to overlap if a queue were to allow it.
struct QueueFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<Timer> timer = Timer::create(clock);
    std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(4, "test.pool");

    std::shared_ptr<DispatchQueue> serial(std::string label) { return DispatchQueue::serial(std::move(label), pool, timer); }
    std::shared_ptr<DispatchQueue> concurrent(std::string label) {
        return DispatchQueue::concurrent(std::move(label), pool, timer);
    }
};

using SerialQueue = QueueFixture;
using ConcurrentQueue = QueueFixture;
using DelayedWork = QueueFixture;

// Eight threads post 500 blocks each, 4000 in all. Order is promised only within one poster; how
// the posters interleave is left open and not checked.
TEST_F(SerialQueue, KeepsTheOrderOfEachPosterAndRunsOneBlockAtATime) {
    auto queue = serial("Ordered");
    constexpr int posters = 8;
    constexpr int perPoster = 500;
    std::vector<std::vector<int>> seen(posters);  // touched only inside the queue's blocks
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};

    std::vector<std::thread> threads;
    // Releases all posters together, so that they really compete for the queue.
    std::latch start(posters);
    for (int p = 0; p < posters; ++p) {
        threads.emplace_back([&, p] {
            start.arrive_and_wait();
            for (int i = 0; i < perPoster; ++i) {
                queue->async([&, p, i] {
                    // fetch_add returns the count before the increment, so anything but 0 means
                    // another block was still inside.
                    if (running.fetch_add(1) != 0) overlapped = true;
                    seen[p].push_back(i);
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The posters are joined, so all 4000 blocks are already queued and this empty block runs
    // after them. From here on the test thread may read seen without a lock.
    queue->sync([] {});

    EXPECT_FALSE(overlapped);
    for (int p = 0; p < posters; ++p) {
        ASSERT_EQ(seen[p].size(), std::size_t{perPoster}) << "poster " << p;
        for (int i = 0; i < perPoster; ++i) ASSERT_EQ(seen[p][i], i) << "poster " << p;
    }
}

TEST_F(SerialQueue, SyncRunsAfterEarlierBlocksAndReturnsItsValue) {
    auto queue = serial("Sync");
    std::vector<int> values;
    for (int i = 0; i < 100; ++i) queue->async([&values, i] { values.push_back(i); });
    // The block returns a copy of the vector made on the queue. It holds 0 to 99, because the 100
    // blocks were posted first.
    const auto copy = queue->sync([&] { return values; });
    ASSERT_EQ(copy.size(), 100u);
    EXPECT_EQ(copy.back(), 99);
    // An exception from a sync block goes to the caller, unlike one from an async block, which has
    // no caller to receive it.
    EXPECT_THROW(queue->sync([]() -> int { throw std::runtime_error("inside"); }), std::runtime_error);
    EXPECT_EQ(queue->sync([] { return 7; }), 7);  // the queue was handed back after the throw
}

// A thread that waits for a queue it is already inside would wait for itself. The queue throws
// std::logic_error instead, on each route by which a thread can get there.
TEST_F(SerialQueue, SyncRefusesToWaitForAQueueTheThreadIsInside) {
    auto a = serial("A");
    auto b = serial("B");
    // Directly, from an async block, and through a nested sync to another queue.
    auto direct = a->sync([&] {
        try {
            a->sync([] {});
        } catch (const std::logic_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    });
    EXPECT_EQ(direct, "sync on queue \"A\" from inside one of its own blocks would deadlock");

    // An async block cannot return a value, so the outcome travels through a promise.
    std::promise<bool> refusedInAsync;
    a->async([&] {
        try {
            a->sync([] {});
            refusedInAsync.set_value(false);
        } catch (const std::logic_error&) {
            refusedInAsync.set_value(true);
        }
    });
    EXPECT_TRUE(refusedInAsync.get_future().get());

    // The innermost queue is B when A is asked again, so the check has to look at all the queues
    // the thread is inside, not just the latest.
    EXPECT_THROW(a->sync([&] { b->sync([&] { a->sync([] {}); }); }), std::logic_error);

    auto c = concurrent("C");
    // The rule holds for concurrent queues too: the barrier would wait for the outer block, which
    // is itself waiting for the barrier.
    EXPECT_THROW(c->sync([&] { c->syncBarrier([] {}); }), std::logic_error);
}

// With a single worker, handing B's block to the pool would deadlock, since that worker is busy
// with A's block. Both queues count as current inside the nested block: entering B does not hide
// A.
TEST_F(QueueFixture, SyncFromAQueueBlockRunsOnTheCallersThreadWithoutAFreeWorker) {
    auto single = std::make_shared<ThreadPool>(1, "single");
    auto a = DispatchQueue::serial("A", single, timer);
    auto b = DispatchQueue::serial("B", single, timer);
    std::promise<std::vector<bool>> seen;
    a->async([&] {
        // The only worker runs this block, so B's block can only run here, on this thread.
        seen.set_value(b->sync([&] { return std::vector<bool>{a->isCurrent(), b->isCurrent()}; }));
    });
    EXPECT_EQ(seen.get_future().get(), (std::vector<bool>{true, true}));
}

TEST_F(QueueFixture, SyncRunsThePendingBlocksItselfWhenNoWorkerIsFree) {
    auto single = std::make_shared<ThreadPool>(1, "single");
    auto a = DispatchQueue::serial("A", single, timer);
    auto b = DispatchQueue::serial("B", single, timer);
    std::promise<std::vector<int>> seen;
    a->async([&] {
        // Lives inside A's block while B's blocks refer to it. That works because sync returns
        // only after both earlier blocks have run.
        std::vector<int> order;
        // B's drain job waits behind this block for the only worker; sync must not wait for it.
        b->async([&order] { order.push_back(1); });
        b->async([&order] { order.push_back(2); });
        b->sync([&order] { order.push_back(3); });
        seen.set_value(order);
    });
    EXPECT_EQ(seen.get_future().get(), (std::vector<int>{1, 2, 3}));
    // B must still be usable after a caller has emptied it: the pool's own drain job for the
    // earlier blocks may come late, and new blocks must run all the same.
    std::vector<int> after;
    b->async([&after] { after.push_back(4); });
    b->sync([] {});
    EXPECT_EQ(after, std::vector<int>{4});
}

// The executor has no threads of its own, so the test decides when blocks run: either drain() runs
// them, or a sync caller does so on its own thread.
TEST(DispatchQueue, OnAManualExecutorRunsWhenDrainedOrSynced) {
    auto executor = std::make_shared<unaflow::ManualExecutor>();
    auto queue = DispatchQueue::serial("Manual", executor);
    std::vector<int> order;
    queue->async([&] { order.push_back(1); });
    queue->async([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(executor->drain(), 1u) << "one drain job for the two blocks";
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    queue->async([&] { order.push_back(3); });
    queue->sync([&] { order.push_back(4); });  // runs the pending block first, on this thread
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    executor->drain();  // the drain job posted for block 3 finds nothing left
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// A worker running a busy serial queue hands it back after a batch of blocks. A sync caller parked
// behind the rest must not then wait for a worker: here the caller holds another queue ("Outer")
// that two queue blocks sync onto, so with every worker parked in those syncs, and on a manual
// executor nobody drains, the rest of the busy queue would never run.
struct HandBackCase {
    const char* name;
    std::size_t workers;  // 0: a ManualExecutor that the test thread drives
    // Makes GoogleTest print the row's name in messages instead of the bytes of the struct.
    friend void PrintTo(const HandBackCase& row, std::ostream* out) { *out << row.name; }
};

class SyncBehindAHandBack : public ::testing::TestWithParam<HandBackCase> {};

// The caller thread holds Outer and waits on Busy, while First and Second each need Outer and may
// occupy the workers. Once Busy's worker has handed the queue back after its batch, only the
// waiting caller is certain to be able to continue, so it has to run the remaining blocks itself.
TEST_P(SyncBehindAHandBack, ParkedCallerRunsTheRestItselfAndNothingDeadlocks) {
    // Bounded waits, so that a regression fails here instead of hanging the suite.
    constexpr auto patience = 10s;
    constexpr int busyBlocks = 40;  // more than one worker's batch
    std::shared_ptr<unaflow::ManualExecutor> manual;
    std::shared_ptr<unaflow::Executor> executor;
    if (GetParam().workers == 0) {
        executor = manual = std::make_shared<unaflow::ManualExecutor>();
    } else {
        executor = std::make_shared<ThreadPool>(GetParam().workers, "handback.pool");
    }
    auto busy = DispatchQueue::serial("Busy", executor);
    auto outer = DispatchQueue::serial("Outer", executor);
    auto first = DispatchQueue::serial("First", executor);
    auto second = DispatchQueue::serial("Second", executor);

    std::promise<void> aboutToSync;
    auto callerAboutToSync = aboutToSync.get_future().share();
    std::atomic<int> busyRan{0};
    // Keeps the first batch going until the caller is about to sync, so that the caller parks
    // behind a busy queue instead of finding it free.
    busy->async([&, callerAboutToSync] {
        callerAboutToSync.wait_for(patience);
        std::this_thread::sleep_for(20ms);  // time for the caller to park behind this batch
        ++busyRan;
    });
    // Starts at 1 because the block above counts as the first: 1 + 39 gives the 40 that the caller
    // must see.
    for (int i = 1; i < busyBlocks; ++i) busy->async([&] { ++busyRan; });

    std::promise<void> firstDone;
    std::promise<void> secondDone;
    // Runs on a thread of its own, so that the caller takes up none of the executor's workers.
    auto caller = std::async(std::launch::async, [&] {
        return outer->sync([&] {
            // Posted while Outer is held, so this block and the next one cannot get past their
            // sync until the caller's block has returned.
            first->async([&] { outer->sync([&] { firstDone.set_value(); }); });
            second->async([&] { outer->sync([&] { secondDone.set_value(); }); });
            aboutToSync.set_value();
            return busy->sync([&] { return busyRan.load(); });
        });
    });
    if (manual) {
        // Runs exactly one job, the one Busy posted first. Nothing drains the executor again until
        // the caller has finished, so the rest of the 40 blocks depends on the caller.
        EXPECT_TRUE(manual->runOne());  // the busy queue's first batch, then the hand-back
    }

    const bool callerFinished = caller.wait_for(patience) == std::future_status::ready;
    EXPECT_TRUE(callerFinished) << "the parked sync caller waited for a worker";
    if (!callerFinished) busy->sync([] {});  // lets everything finish, so the test can end
    // A smaller number would mean that the sync block overtook blocks posted before it.
    EXPECT_EQ(caller.get(), busyBlocks);

    if (manual) manual->drain();  // the two blocks that sync onto Outer
    for (auto* done : {&firstDone, &secondDone}) {
        EXPECT_EQ(done->get_future().wait_for(patience), std::future_status::ready);
    }
}

// The last argument turns each row's name into the test name, which is why the names contain only
// letters.
INSTANTIATE_TEST_SUITE_P(Executors, SyncBehindAHandBack,
                         ::testing::Values(HandBackCase{"ManualExecutor", 0}, HandBackCase{"OneWorker", 1},
                                           HandBackCase{"TwoWorkers", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueFixture, IsCurrentOnlyInsideTheQueuesBlocks) {
    auto a = serial("A");
    auto b = serial("B");
    EXPECT_FALSE(a->isCurrent());
    // Taken inside a block of A: A is current and B is not, although both share the same pool.
    EXPECT_EQ(a->sync([&] { return std::pair(a->isCurrent(), b->isCurrent()); }), std::pair(true, false));
    std::promise<bool> inAsync;
    b->async([&] { inAsync.set_value(b->isCurrent() && !a->isCurrent()); });
    EXPECT_TRUE(inAsync.get_future().get());
    EXPECT_FALSE(b->isCurrent());
}

// The first two blocks must overlap, the barrier must wait for both, and the block posted after
// the barrier must not start before it is over.
TEST_F(ConcurrentQueue, RunsBlocksTogetherAndABarrierAlone) {
    auto queue = concurrent("Concurrent");
    std::latch bothReadersRunning(2);
    std::atomic<int> readersRunning{0};
    std::atomic<bool> barrierSawReaders{false};
    std::atomic<bool> barrierDone{false};
    std::atomic<bool> lateReaderBeforeBarrier{false};

    for (int i = 0; i < 2; ++i) {
        queue->async([&] {
            ++readersRunning;
            // A queue that ran these blocks one by one would hang here, as the first would wait
            // for a partner that cannot start.
            bothReadersRunning.arrive_and_wait();  // passes only if the two run at the same time
            --readersRunning;
        });
    }
    queue->asyncBarrier([&] {
        if (readersRunning != 0) barrierSawReaders = true;
        barrierDone = true;
    });
    queue->async([&] {
        if (!barrierDone) lateReaderBeforeBarrier = true;
    });
    // A barrier again, because an ordinary sync could run beside the last reader and let the test
    // read the flags, or even return, too early.
    queue->syncBarrier([] {});

    EXPECT_FALSE(barrierSawReaders);
    EXPECT_TRUE(barrierDone);
    EXPECT_FALSE(lateReaderBeforeBarrier);
}

TEST_F(SerialQueue, CancelledWorkItemNeverRuns) {
    auto queue = serial("Items");
    std::promise<void> release;
    auto gate = release.get_future().share();
    // Occupies the queue until the gate opens, so that the cancel surely comes before the queue
    // reaches either item.
    queue->async([gate] { gate.wait(); });
    std::atomic<int> runs{0};
    auto cancelled = std::make_shared<WorkItem>([&] { ++runs; });
    auto kept = std::make_shared<WorkItem>([&] { runs += 10; });
    queue->async(cancelled);
    queue->async(kept);
    cancelled->cancel();
    release.set_value();
    queue->sync([] {});
    // The two items add different amounts: 10 means only the kept one ran, while 11 would mean
    // that the cancelled one ran too.
    EXPECT_EQ(runs, 10);
    EXPECT_TRUE(cancelled->isCancelled());
}

// Blocks are posted out of due order on purpose. Those with the same due time keep the order of
// posting, hence "a" before "a2".
TEST_F(DelayedWork, FiresInDueOrderWhenTheManualClockAdvances) {
    auto queue = serial("Delayed");
    std::vector<std::string> order;
    queue->asyncAfter(3s, [&] { order.push_back("c"); });
    queue->asyncAfter(1s, [&] { order.push_back("a"); });
    queue->asyncAfter(2s, [&] { order.push_back("b"); });
    queue->asyncAfter(1s, [&] { order.push_back("a2"); });
    // asyncAfter returns the work item, which can still be cancelled while it waits on the timer.
    auto cancelled = queue->asyncAfter(2s, [&] { order.push_back("cancelled"); });
    cancelled->cancel();

    clock->advance(999ms);
    // At 999 ms nothing is due. One more millisecond releases both 1 s blocks, and two more
    // seconds bring the clock to 3 s, where "b" and "c" follow in due order.
    EXPECT_TRUE(queue->sync([&] { return order; }).empty());
    clock->advance(1ms);
    EXPECT_EQ(queue->sync([&] { return order; }), (std::vector<std::string>{"a", "a2"}));
    clock->advance(2s);
    EXPECT_EQ(queue->sync([&] { return order; }), (std::vector<std::string>{"a", "a2", "b", "c"}));
}

TEST_F(DelayedWork, IsDroppedWhenItsQueueIsGone) {
    std::atomic<int> runs{0};
    auto queue = serial("Gone");
    queue->asyncAfter(1s, [&] { ++runs; });
    // Drops the only outside reference. A delayed block waiting on the timer does not keep its
    // queue alive, whereas blocks already submitted to a queue are still carried out.
    queue.reset();
    clock->advance(1s);  // fires synchronously: the queue is gone, so nothing is submitted
    EXPECT_EQ(runs, 0);
}

TEST_F(SerialQueue, ReleasedQueueFinishesItsPendingWork) {
    // A pointer to the queue's pointer, so that the last block can share the holder and clear the
    // queue reference inside it.
    auto holder = std::make_shared<std::shared_ptr<DispatchQueue>>(serial("Released"));
    std::promise<void> release;
    auto gate = release.get_future().share();
    std::atomic<int> runs{0};
    std::promise<void> allDone;
    (*holder)->async([gate] { gate.wait(); });
    for (int i = 0; i < 50; ++i) (*holder)->async([&] { ++runs; });
    // The last block drops the last outside reference while it runs on the queue.
    (*holder)->async([holder, &allDone] {
        // The queue loses its last outside reference in the middle of one of its own blocks, so
        // letting go must not wait for that block to end.
        holder->reset();
        allDone.set_value();
    });
    // Done while the first block is still held at the gate, so from here on only the last block's
    // capture keeps the holder alive.
    holder.reset();
    release.set_value();
    allDone.get_future().get();
    // The 50 counting blocks were posted before the last one, so all of them have run once allDone
    // is set.
    EXPECT_EQ(runs, 50);
}

// Both blocks throw with no caller to catch it. The ordinary error is reported with the queue's
// label, the cancellation is dropped without a report, and the sync that follows shows that the
// queue still works.
TEST_F(SerialQueue, AnEscapingExceptionIsReportedAndTheQueueGoesOn) {
    // Set up before the blocks are posted, so that it is in place when the first one throws.
    runtimetest::UncaughtErrors errors;
    auto queue = serial("Throwing");
    queue->async([] { throw std::runtime_error("boom"); });
    queue->async([] { throw unaflow::CancellationError(); });
    EXPECT_EQ(queue->sync([] { return 1; }), 1);
    EXPECT_EQ(errors.reports(), (std::vector<std::string>{"queue \"Throwing\": boom"}));
}

TEST(DispatchQueue, NeedsAnExecutorAndKeepsItsLabel) {
    // A missing executor is refused when the queue is created, not when the first block is posted.
    EXPECT_THROW(DispatchQueue::serial("NoPool", nullptr), std::invalid_argument);
    auto queue = DispatchQueue::concurrent("SettingsMiddleware", std::make_shared<ThreadPool>(1));
    EXPECT_EQ(queue->label(), "SettingsMiddleware");
    EXPECT_FALSE(queue->isSerial());
}

}  // namespace
