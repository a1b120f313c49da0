/*
 * Runs real threads against the task pool to pin down how tasks start, stop, fail and are waited
 * for. A test spawns a body that receives a stop token, acts on it from outside through the handle
 * or the pool, and then reads the outcome from the handle. Latches and promises fix the order
 * between threads, so that a body is known to be blocked or done before the next step. Errors that
 * leave a body reach both the handle and the uncaught error handler, except for cancellations,
 * which stay in the handle.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "unaflow/RuntimeTestSupport.h"

using unaflow::TaskHandle;
using unaflow::TaskPool;

namespace {

// Blocks until the token is stopped, the way a transfer waits for data: no sleeping, no polling.
void waitForStop(const std::stop_token& token) {
    // The mutex and the condition variable are local, so nobody can notify them. The predicate
    // stays false, which sends spurious wake-ups back to waiting and leaves a stop request as the
    // one way out. If the token is already stopped on entry, the wait returns at once.
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait(lock, token, [] { return false; });
}

TEST(TaskPool, RunsTheBodyOffTheQueuePoolAndWaitsForIt) {
    TaskPool tasks(2, "tasks");
    auto queuePool = std::make_shared<unaflow::ThreadPool>(1);
    auto queue = unaflow::DispatchQueue::serial("Results", queuePool);
    // Starts as true so that the expectation below also fails if the body does not run at all.
    bool onQueueWorker = true;
    int result = 0;
    auto handle = tasks.spawn([&](std::stop_token) {
        onQueueWorker = queuePool->isWorkerThread();
        // A task hands its result to the queue synchronously, as the task effects do.
        result = queue->sync([] { return 42; });
    });
    // The body writes these plain locals from another thread. Waiting for its end orders those
    // writes before the reads below.
    handle.wait();
    EXPECT_TRUE(handle.isFinished());
    EXPECT_FALSE(onQueueWorker);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handle.error(), nullptr);
}

TEST(TaskPool, CancelReachesTheBodyThroughItsToken) {
    // Collects what is reported as uncaught while the test runs, so it has to exist before the
    // task can fail.
    runtimetest::UncaughtErrors errors;
    TaskPool tasks;
    std::latch started(1);
    auto handle = tasks.spawn([&](std::stop_token token) {
        started.count_down();
        waitForStop(token);
        // Throws once the token is stopped, which is how the cancellation ends up as the error in
        // the handle. A body that simply returned would leave no error behind.
        unaflow::checkCancellation(token);
    });
    // Makes sure the body is already running when cancel is called, so the stop has to reach a
    // live task.
    started.wait();
    EXPECT_FALSE(handle.isCancelled());
    handle.cancel();
    handle.cancel();  // asking twice changes nothing
    handle.wait();
    EXPECT_TRUE(handle.isCancelled());
    EXPECT_TRUE(unaflow::isCancellation(handle.error()));
    EXPECT_TRUE(errors.reports().empty()) << "a cancellation is not an error to report";
}

TEST(TaskPool, AFailureIsKeptInTheHandleAndReported) {
    runtimetest::UncaughtErrors errors;
    TaskPool tasks(1, "transfers");
    auto handle = tasks.spawn([](std::stop_token) { throw unaflow::LocalizedError("Disk full"); });
    handle.wait();
    // The handle keeps the original exception, so rethrowing it gives back the same type and
    // message that the body threw.
    EXPECT_LOCALIZED_ERROR(std::rethrow_exception(handle.error()), unaflow::LocalizedError, "Disk full");
    // The report puts the pool's name in front of the message, which tells failures in different
    // pools apart.
    EXPECT_EQ(errors.reports(), (std::vector<std::string>{"task on \"transfers\": Disk full"}));
}

TEST(TaskPool, GrowsSoThatBlockingTasksNeverWaitForEachOther) {
    TaskPool tasks(1);
    constexpr int count = 12;
    std::latch allRunning(count);  // every task blocks until all of them run at once
    std::vector<TaskHandle> handles;
    for (int i = 0; i < count; ++i) {
        // The latch opens when the twelfth task arrives. With fewer than 12 threads at once, those
        // that arrived would block for good, so a pool that stopped growing makes this test hang
        // instead of failing an expectation.
        handles.push_back(tasks.spawn([&](std::stop_token) { allRunning.arrive_and_wait(); }));
    }
    for (auto& handle : handles) handle.wait();
    for (auto& handle : handles) EXPECT_EQ(handle.error(), nullptr);
}

TEST(TaskPool, ATaskCannotWaitForItself) {
    TaskPool tasks;
    // Shared so that the body can hold the handle before spawn has returned the value that is
    // stored in it.
    auto handle = std::make_shared<TaskHandle>();
    std::mutex mutex;
    std::promise<bool> refused;
    // Taken before the spawn and released after the assignment. Without it the body could read the
    // handle while this thread is still writing it.
    std::unique_lock lock(mutex);
    *handle = tasks.spawn([&, handle](std::stop_token) {
        std::lock_guard taskLock(mutex);  // wait until the handle is stored
        try {
            // A task that waited for its own end would block forever, so the call is refused with
            // a logic_error.
            handle->wait();
            refused.set_value(false);
        } catch (const std::logic_error&) {
            refused.set_value(true);
        }
    });
    lock.unlock();
    EXPECT_TRUE(refused.get_future().get());
}

TEST(TaskPool, WaitForAllReturnsOnceEveryTaskEndedIncludingOnesSpawnedMeanwhile) {
    TaskPool tasks;
    tasks.waitForAll();  // nothing to wait for
    std::atomic<bool> refusedInsideATask{false};
    std::atomic<bool> followUpDone{false};
    TaskHandle transfer = tasks.spawn([&](std::stop_token token) {
        try {
            // The calling task is itself one of those waited for, so this is refused for the same
            // reason as waiting on its own handle.
            tasks.waitForAll();
        } catch (const std::logic_error&) {
            refusedInsideATask = true;
        }
        waitForStop(token);
        // Clean-up that outlives the task that started it.
        tasks.spawn([&](std::stop_token) {
            // The pause keeps the follow-up running after its parent has ended. A waitForAll that
            // looked just at the tasks present when it was called could return before the flag is
            // set.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            followUpDone = true;
        });
    });
    // Lets the transfer get past waitForStop; without it waitForAll would not return. No latch is
    // needed, because a token stopped early ends that wait at once.
    transfer.cancel();
    tasks.waitForAll();
    EXPECT_TRUE(transfer.isFinished());
    EXPECT_TRUE(followUpDone);
    EXPECT_TRUE(refusedInsideATask);
}

TEST(TaskPool, DestroyingThePoolStopsAndWaitsForItsTasks) {
    // Declared outside the block so that it outlives the pool and can still be asked for the
    // outcome afterwards.
    TaskHandle handle;
    {
        TaskPool tasks;
        std::latch started(1);
        handle = tasks.spawn([&](std::stop_token token) {
            started.count_down();
            waitForStop(token);
            unaflow::checkCancellation(token);
        });
        started.wait();
    }
    EXPECT_TRUE(handle.isFinished());
    EXPECT_TRUE(unaflow::isCancellation(handle.error()));
}

// What a TLS library keeps per thread: released only once the thread itself ends, after its loop.
std::atomic<int> threadDataReleased{0};
struct SlowThreadData {
    bool used = false;
    ~SlowThreadData() {
        // Threads whose body did not set the flag add neither a delay nor a count.
        if (!used) return;
        // Widens the gap between the end of a thread's work and its real exit. A shutDown that
        // returned in that gap would find the count too low.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++threadDataReleased;
    }
};
// Touching this in a body creates the object on that thread, and its destructor then runs when the
// thread exits.
thread_local SlowThreadData slowThreadData;

TEST(TaskPool, ShutDownReturnsOnlyOnceEveryThreadHasReleasedItsThreadData) {
    // The counter is global, so it is reset in case the test is repeated in the same process.
    threadDataReleased = 0;
    TaskPool tasks(4, "shutdown");
    constexpr int count = 3;
    std::latch started(count);
    for (int i = 0; i < count; ++i) {
        tasks.spawn([&](std::stop_token token) {
            slowThreadData.used = true;
            started.count_down();
            waitForStop(token);
        });
    }
    started.wait();
    EXPECT_TRUE(tasks.shutDown(std::chrono::seconds(10)));
    // The three bodies were blocked at the same time, so they held three different threads and
    // three destructors must have run.
    EXPECT_EQ(threadDataReleased.load(), count);
    EXPECT_EQ(tasks.threadCount(), 0u);

    // Later tasks start stopped, and still end before the pool does.
    const auto late = tasks.spawn([](std::stop_token token) { EXPECT_TRUE(token.stop_requested()); });
    late.wait();
    EXPECT_TRUE(late.isFinished());
}

TEST(TaskPool, ShutDownGivesUpOnATaskThatDoesNotStopInTime) {
    TaskPool tasks;
    std::latch started(1);
    std::latch release(1);
    const auto stubborn = tasks.spawn([&](std::stop_token) {
        started.count_down();
        release.wait();
    });
    started.wait();
    // The body ignores its token and waits for the release latch, so the 20 ms run out and the
    // call returns false with the task still running.
    EXPECT_FALSE(tasks.shutDown(std::chrono::milliseconds(20)));
    EXPECT_FALSE(stubborn.isFinished());
    release.count_down();
    // A shutdown that gave up can be tried again, and it succeeds once the task is able to end.
    EXPECT_TRUE(tasks.shutDown(std::chrono::seconds(10)));
    EXPECT_TRUE(stubborn.isFinished());
}

TEST(TaskHandle, AnEmptyHandleDoesNothing) {
    TaskHandle handle;
    // With no task behind it, cancel and wait return at once and leave no trace. Since isFinished
    // stays false too, a loop that polls it on an empty handle would not end.
    EXPECT_FALSE(handle.isValid());
    handle.cancel();
    handle.wait();
    EXPECT_FALSE(handle.isCancelled());
    EXPECT_FALSE(handle.isFinished());
}

TEST(SpawnTask, UsesTheSharedPool) {
    std::promise<int> value;
    auto handle = unaflow::spawnTask([&](std::stop_token) { value.set_value(5); });
    EXPECT_EQ(value.get_future().get(), 5);
    // The value can arrive while the body is still inside set_value, so the promise must stay
    // alive until the task has ended.
    handle.wait();
}

}  // namespace
