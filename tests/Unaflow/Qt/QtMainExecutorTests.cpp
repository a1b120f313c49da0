/*
 * Checks that blocks handed to the executor by other threads, by a running block, by a timer or by
 * a store run later on the GUI thread. Posting only queues a block; it runs when pumpEvents()
 * turns the Qt loop, so the tests pump before they check results. Joined threads and a manual
 * clock keep the outcome the same on every run.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/Timer.h"

namespace {

using namespace std::chrono_literals;
using unaflow::QtMainExecutor;

TEST(QtMainExecutorTest, PostsFromEveryThreadRunInOrderOnTheGuiThread) {
    auto executor = QtMainExecutor::create();
    constexpr int threads = 4;
    constexpr int perThread = 300;
    std::vector<std::pair<int, int>> ran;  // only touched on the GUI thread
    // Atomic because a block that ran on a wrong thread would raise it from there.
    std::atomic<int> offThread{0};
    QThread* gui = QThread::currentThread();
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                executor->post([&, t, i] {
                    if (QThread::currentThread() != gui) ++offThread;
                    ran.emplace_back(t, i);
                });
            }
        });
    }
    // Joining first means that all 1200 blocks, 4 times 300, are queued before the pump.
    for (auto& poster : posters) poster.join();
    EXPECT_TRUE(ran.empty()) << "a post never runs before the loop turns";
    unaflow::pumpEvents(executor.get());

    ASSERT_EQ(ran.size(), static_cast<std::size_t>(threads * perThread));
    EXPECT_EQ(offThread.load(), 0);
    std::map<int, int> next;
    for (const auto& [thread, sequence] : ran) {
        // Threads may interleave, so order is checked within each one. operator[] starts an unseen
        // thread at 0, its first sequence number.
        EXPECT_EQ(sequence, next[thread]) << "thread " << thread;
        next[thread] = sequence + 1;
    }
}

TEST(QtMainExecutorTest, ABlockPostedFromABlockRunsAfterIt) {
    auto executor = QtMainExecutor::create();
    std::vector<int> order;
    executor->post([&] {
        // Queued behind the block that pushes 2, which was posted before the loop turned. The same
        // pump still runs it.
        executor->post([&] { order.push_back(3); });
        order.push_back(1);
    });
    executor->post([&] { order.push_back(2); });
    EXPECT_TRUE(executor->isCurrent());
    unaflow::pumpEvents(executor.get());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(QtMainExecutorTest, DelayedPostWaitsForTheManualClockThenHopsOntoTheLoop) {
    auto clock = std::make_shared<unaflow::ManualClock>();
    auto executor = QtMainExecutor::create(unaflow::Timer::create(clock));
    int ran = 0;
    executor->postAfter(2s, [&] { ++ran; });

    // One millisecond short of the 2 s delay, so even a pump finds nothing to run.
    clock->advance(1999ms);
    unaflow::pumpEvents(executor.get());
    EXPECT_EQ(ran, 0);

    clock->advance(1ms);
    EXPECT_EQ(ran, 0) << "the timer only hands the block to the loop";
    unaflow::pumpEvents(executor.get());
    EXPECT_EQ(ran, 1);
}

TEST(QtMainExecutorTest, BlocksOfADestroyedExecutorNeverRun) {
    auto executor = QtMainExecutor::create();
    int ran = 0;
    executor->post([&] { ++ran; });
    executor.reset();
    // Pumps without an executor, since the test has given up its handle.
    unaflow::pumpEvents();
    EXPECT_EQ(ran, 0);
}

struct Count {
    int value = 0;
    void reduce(const unaflow::AnyAction& action) {
        // Adds the payload, so the total shows how many dispatches of 1 were reduced. Actions of
        // another type leave it alone.
        if (action.is<int>()) value += *action.as<int>();
    }
    friend bool operator==(const Count&, const Count&) = default;
};
struct CountState {
    Count count;
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(count);
    }
    friend bool operator==(const CountState&, const CountState&) = default;
};

TEST(QtMainExecutorTest, StoreNotificationsArriveCoalescedOnTheGuiThread) {
    auto executor = QtMainExecutor::create();
    auto store = unaflow::EnvironmentStore<CountState>::create(
        CountState{}, {}, unaflow::StoreRuntime{executor, std::make_shared<unaflow::ManualExecutor>(), nullptr});
    std::vector<int> seen;
    QThread* gui = QThread::currentThread();
    bool onGui = true;
    auto observation = store->onStateChanged([&](const std::shared_ptr<const CountState>& state) {
        // Once false it stays false, so a single call on another thread fails the test.
        onGui = onGui && QThread::currentThread() == gui;
        seen.push_back(state->count.value);
    });
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) store->dispatch(1);
    });
    worker.join();
    unaflow::pumpEvents(executor.get());
    EXPECT_TRUE(onGui);
    // All five dispatches end before the loop turns, so one notification carries the final 5 and
    // the values 1 to 4 are not delivered.
    EXPECT_EQ(seen, (std::vector<int>{5}));
}

}  // namespace
