/*
 * Runs tasks through a concurrency middleware and checks which actions reach the store for each
 * way a task can end. Starts and cancels go through onQueue onto the middleware's queue, while the
 * task bodies run apart from it and are often held at a Gate, so that a cancel lands at a known
 * moment. A typical test takes the TaskHandle while the body is still held, opens the gate, waits
 * for the handle and then lets the store run until idle. Only after those steps are the reduced
 * actions complete enough to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "Unaflow/tasks/BaseConcurrencyMiddleware.h"
#include "Unaflow/tasks/ConcurrencyBlockEffect.h"
#include "Unaflow/actions/DidCancelEffect.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/store/XCTestStore.h"

namespace {

using unaflow::AnyAction;
using unaflow::AnyHashable;
using unaflow::SourcePos;
using unaflow::TaskHandle;

// The result of a task body or of a mapping. The text differs per producer, so a comparison shows
// not only that something was reported but which code produced it.
struct Done {
    std::string text;
    friend bool operator==(const Done&, const Done&) = default;
};

// Empty, because these tests look at reported actions and never at state. Any two values are
// equal.
struct State {
    friend bool operator==(const State&, const State&) = default;
};

// Adds nothing but the inherited constructors, so the tests see the base class's own behaviour.
class TaskMiddleware : public unaflow::BaseConcurrencyMiddleware<State> {
public:
    using BaseConcurrencyMiddleware::BaseConcurrencyMiddleware;
};

// Cancellation identifiers. They are a different thing from the flow id, which says whom an effect
// and its failure are addressed to.
enum class Work { download, transcribe, upload };

const Flows::Id flow{"DownloadFlow"};

// Holds a task body until the test opens it, and tells the test when the body has started.
class Gate {
public:
    // Both kinds of waiter share one condition variable, so started_ is set and announced before
    // this thread goes to sleep. open_ is never reset: a body that enters after open() passes
    // straight through, and several bodies can share one gate.
    void enter() {
        std::unique_lock lock(mutex_);
        started_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // The predicate makes this return at once if the body has already entered, so a notification
    // sent before the wait is not missed.
    void waitUntilStarted() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    }
    // Opens the gate for good. notify_all matters where one gate holds several bodies, as in the
    // cancelAll test, since a single wake-up would leave the others asleep.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool open_ = false;
};

// Tasks are started and cancelled from blocks on the middleware's queue, as reduce() does.
template <class M, class F>
auto onQueue(const std::shared_ptr<M>& middleware, F&& work) {
    // sync rather than async: the block has finished, and its answer is available, before the
    // test's next step.
    return middleware->queue()->sync(std::forward<F>(work));
}

// The store is declared before the middleware because attach() needs it, which also means the
// fixture's middleware reference is dropped before the store is destroyed.
struct ConcurrencyMiddlewareTest : ::testing::Test {
    unaflow::XCTestStore<State> test;
    std::shared_ptr<TaskMiddleware> middleware = test.attach<TaskMiddleware>("TaskMiddleware");
    // A fixed position, so that a test can tell the position it passed in from one filled in by
    // default.
    const SourcePos here{"DownloadMiddleware.cpp", "start", 21};

    // The actions the tasks reported, in order, once everything has run.
    std::vector<AnyAction> reported() {
        // Reports may still be on their way when a task has ended, so the store must go idle
        // before the log is read. The log is not cleared here: a second call returns the earlier
        // actions again.
        test.runUntilIdle();
        std::vector<AnyAction> actions;
        for (const auto& logged : test.reducedActions()) actions.push_back(logged.value);
        return actions;
    }
};

// Each row gets its own store and middleware, so no log entry or taken identifier carries over.
// The rows together fix the rules: a result after an accepted cancel becomes DidCancelEffect, an
// ordinary error after a cancel is dropped, and the mapping runs only for a result that will be
// reported.
TEST_F(ConcurrencyMiddlewareTest, EachWayATaskEndsGivesItsOneReport) {
    enum class Ending { returns, throwsError, throwsCancellation };
    struct Row {
        const char* name;
        Ending ending;
        // Cancels while the body is held at the gate, so the cancel always comes before the
        // ending.
        bool cancelFirst;
        std::vector<AnyAction> expected;
        int mapCalls;
    };
    // Carries the flow id and not Work::download, although the task is started and cancelled under
    // the latter.
    const unaflow::Actions::Error failure(std::string("Disk full"), flow);
    const std::vector<Row> rows = {
        {"returns", Ending::returns, false, {Done{"mapped"}}, 1},
        {"fails", Ending::throwsError, false, {failure}, 0},
        {"cancelled by its work", Ending::throwsCancellation, false, {unaflow::Actions::DidCancelEffect(Work::download)}, 0},
        {"returns after a cancel it ignored", Ending::returns, true, {unaflow::Actions::DidCancelEffect(Work::download)}, 0},
        {"fails after a cancel", Ending::throwsError, true, {}, 0},
        {"stops at the cancel", Ending::throwsCancellation, true, {unaflow::Actions::DidCancelEffect(Work::download)}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unaflow::XCTestStore<State> store;
        const auto runner = store.attach<TaskMiddleware>("TaskMiddleware");
        Gate gate;
        int mapCalls = 0;
        const unaflow::ConcurrencyBlockEffect<Flows::Id> effect(
            flow,
            [&gate, ending = row.ending](const Flows::Id&, std::stop_token stop) -> AnyAction {
                // Comes before any return or throw, so that no row can end before the test has had
                // its chance to cancel.
                gate.enter();
                if (ending == Ending::throwsError) throw unaflow::LocalizedError("Disk full");
                if (ending == Ending::throwsCancellation) {
                    // One ending serves two rows. Without a cancel the body throws
                    // CancellationError of its own accord; after a cancel the stop token is set
                    // and checkCancellation does the throwing.
                    if (!stop.stop_requested()) throw unaflow::CancellationError();
                    unaflow::checkCancellation(stop);
                }
                // "raw" is in no expected list: a successful row must show "mapped", so skipping
                // the mapping would fail the comparison.
                return Done{"raw"};
            },
            here);
        onQueue(runner, [&] {
            runner->execute(effect, Work::download, [&mapCalls](const AnyAction&) -> AnyAction {
                ++mapCalls;
                return Done{"mapped"};
            });
        });
        // Taken while the gate still holds the body. Once the task is cancelled or ends, its
        // identifier is freed and no longer leads to this handle.
        const TaskHandle task = runner->runningTask(Work::download);
        // Makes the cancel hit a body that is really running, not one still waiting for a thread.
        gate.waitUntilStarted();
        if (row.cancelFirst) {
            EXPECT_TRUE(onQueue(runner, [&] { return runner->cancel(Work::download); }));
        }
        gate.open();
        task.wait();
        // Waiting for the task covers its work and the sending of its report; this step lets the
        // store reduce what was sent.
        store.runUntilIdle();

        std::vector<AnyAction> actions;
        for (const auto& logged : store.reducedActions()) {
            actions.push_back(logged.value);
            EXPECT_EQ(logged.position, here);
        }
        EXPECT_EQ(actions, row.expected);
        EXPECT_EQ(mapCalls, row.mapCalls);
        // Holds for all six rows: whichever way the task ended, its identifier is free again.
        EXPECT_TRUE(runner->cancelations().empty());
    }
}

// Both rounds use the same identifier. If the first task left its entry behind, the second start
// would be ignored and "second" would be missing from the log.
TEST_F(ConcurrencyMiddlewareTest, BlockFormReportsWithItsPositionAndFreesTheIdentifier) {
    for (const char* text : {"first", "second"}) {
        onQueue(middleware, [&] {
            middleware->execute(flow, Work::download, [text](const Flows::Id&, std::stop_token) { return Done{text}; }, here);
        });
        middleware->runningTask(Work::download).wait();
    }
    EXPECT_EQ(reported(), (std::vector<AnyAction>{Done{"first"}, Done{"second"}}));
    for (const auto& logged : test.reducedActions()) EXPECT_EQ(logged.position, here);
}

// The task is known by two values: Work::upload finds it for cancelling, and flow is put into the
// Error action. Mixing them up would either make cancel(flow) succeed or address the failure to
// the wrong receiver.
TEST_F(ConcurrencyMiddlewareTest, FailureIsAddressedToTheEffectNotToTheCancellationIdentifier) {
    Gate gate;
    onQueue(middleware, [&] {
        middleware->execute(flow, Work::upload, [&gate](const Flows::Id&, std::stop_token) -> AnyAction {
            gate.enter();
            // A plain std::runtime_error, so the expected text shows that what() becomes the
            // message of the reported Error.
            throw std::runtime_error("Upload refused");
        });
    });
    const TaskHandle task = middleware->runningTask(Work::upload);
    gate.waitUntilStarted();
    // Cancelling needs the cancellation identifier.
    EXPECT_FALSE(onQueue(middleware, [&] { return middleware->cancel(flow); }));
    gate.open();
    task.wait();
    EXPECT_EQ(reported(), std::vector<AnyAction>{unaflow::Actions::Error(std::string("Upload refused"), flow)});
}

// Both starts happen in one queue block while the gate is closed, so the first task cannot have
// freed the identifier when the second start arrives. The second body is dropped, not queued for
// later: its counter is still 0 after the first task has ended.
TEST_F(ConcurrencyMiddlewareTest, SecondStartUnderARunningIdentifierIsIgnored) {
    Gate gate;
    std::atomic<int> secondRuns = 0;
    onQueue(middleware, [&] {
        middleware->execute(flow, Work::download, [&gate](const Flows::Id&, std::stop_token) {
            gate.enter();
            return Done{"first"};
        });
        middleware->execute(flow, Work::download, [&secondRuns](const Flows::Id&, std::stop_token) {
            ++secondRuns;
            return Done{"second"};
        });
    });
    const TaskHandle task = middleware->runningTask(Work::download);
    gate.open();
    task.wait();
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(reported(), std::vector<AnyAction>{Done{"first"}});
    // Cancelling an identifier with no task answers false and sends nothing, so the log still
    // holds just the one action from before.
    EXPECT_FALSE(onQueue(middleware, [&] { return middleware->cancel(Work::transcribe); }));
    EXPECT_EQ(reported().size(), 1u);
}

TEST_F(ConcurrencyMiddlewareTest, CancelAllCancelsEveryRunningTask) {
    // With nothing running this must have no effect; a stray report would raise the count of 3
    // checked at the end.
    onQueue(middleware, [&] { middleware->cancelAll(); });
    Gate gate;
    std::vector<TaskHandle> tasks;
    for (Work work : {Work::download, Work::transcribe, Work::upload}) {
        onQueue(middleware, [&] {
            middleware->execute(flow, work, [&gate](const Flows::Id&, std::stop_token) {
                gate.enter();
                return Done{"ignored the cancel"};
            });
        });
        tasks.push_back(middleware->runningTask(work));
    }
    onQueue(middleware, [&] { middleware->cancelAll(); });
    // The identifiers are freed by the cancel itself. The gate is still closed, so no body has
    // returned yet.
    EXPECT_TRUE(middleware->cancelations().empty());
    gate.open();
    for (const TaskHandle& task : tasks) task.wait();
    const auto actions = reported();
    ASSERT_EQ(actions.size(), 3u);
    // Counted per identifier because the three tasks may end in any order.
    for (Work work : {Work::download, Work::transcribe, Work::upload}) {
        EXPECT_EQ(std::count(actions.begin(), actions.end(), AnyAction(unaflow::Actions::DidCancelEffect(work))), 1);
    }
}

// Built directly instead of through attach(), so that the test can release the middleware while
// its task is still running.
TEST_F(ConcurrencyMiddlewareTest, ReleasedMiddlewareLetsItsTaskEndWithoutReport) {
    auto standalone = std::make_shared<TaskMiddleware>(test.dispatcher(), test.makeSerialQueue("TaskMiddleware"));
    Gate gate;
    onQueue(standalone, [&] {
        standalone->execute(flow, Work::download, [&gate](const Flows::Id&, std::stop_token) {
            gate.enter();
            return Done{"too late"};
        });
    });
    const TaskHandle task = standalone->runningTask(Work::download);
    standalone.reset();
    // Releasing the middleware is not a cancel: the task runs to its normal end, and its result
    // has nowhere to be reported.
    EXPECT_FALSE(task.isCancelled());
    gate.open();
    // The body refers to the gate on this stack frame, so it must have ended before the test
    // returns.
    task.wait();
    EXPECT_TRUE(reported().empty());
}

// A cancel frees the identifier at once, so a new task can start under it while the old body is
// still held. When the old task finally ends, its clean-up must recognise that the entry now
// belongs to another task and leave it alone.
TEST_F(ConcurrencyMiddlewareTest, ATaskEndingAfterItsReplacementStartedLeavesTheReplacementCancellable) {
    Gate oldGate;
    Gate newGate;
    onQueue(middleware, [&] {
        middleware->execute(flow, Work::download, [&oldGate](const Flows::Id&, std::stop_token) {
            oldGate.enter();
            return Done{"old"};
        });
    });
    // Taken before the cancel, because afterwards the same identifier leads to the replacement.
    const TaskHandle old = middleware->runningTask(Work::download);
    ASSERT_TRUE(onQueue(middleware, [&] { return middleware->cancel(Work::download); }));
    onQueue(middleware, [&] {
        middleware->execute(flow, Work::download, [&newGate](const Flows::Id&, std::stop_token) {
            newGate.enter();
            return Done{"new"};
        });
    });
    const TaskHandle renewed = middleware->runningTask(Work::download);
    oldGate.open();
    old.wait();

    // The old task has fully ended here. An entry removed by identifier alone would be gone now,
    // and the cancel below would answer false.
    EXPECT_EQ(middleware->cancelations(), std::vector<AnyHashable>{Work::download});
    EXPECT_TRUE(onQueue(middleware, [&] { return middleware->cancel(Work::download); }));
    newGate.open();
    renewed.wait();
    EXPECT_EQ(reported(),
              (std::vector<AnyAction>{unaflow::Actions::DidCancelEffect(Work::download), unaflow::Actions::DidCancelEffect(Work::download)}));
}

// A cancel racing the task's end: whatever the interleaving, a cancel that answered true is followed by
// DidCancelEffect and never by the result, one that answered false by the result, and exactly one of
// the two is reported.
TEST_F(ConcurrencyMiddlewareTest, CancelRacingCompletionReportsExactlyOneConsistentOutcome) {
    // There is deliberately no gate: many rounds give the cancel a chance to land before, during
    // and after the end of the body.
    for (int round = 0; round < 300; ++round) {
        onQueue(middleware, [&] {
            middleware->execute(flow, Work::download, [](const Flows::Id&, std::stop_token) { return Done{"result"}; });
        });
        const TaskHandle task = middleware->runningTask(Work::download);
        const bool cancelled = onQueue(middleware, [&] { return middleware->cancel(Work::download); });
        task.wait();
        const auto actions = reported();
        ASSERT_EQ(actions.size(), 1u) << "round " << round;
        const AnyAction expected = cancelled ? AnyAction(unaflow::Actions::DidCancelEffect(Work::download)) : AnyAction(Done{"result"});
        ASSERT_EQ(actions[0], expected) << "round " << round;
        // A leftover entry would make the next round's start be ignored, so this is checked before
        // going on.
        ASSERT_TRUE(middleware->cancelations().empty());
        // The log keeps growing otherwise, and the next round expects exactly one action.
        test.clearReducedActions();
    }
}

// A mapping that throws gets no report, but it must not keep the identifier taken for good: the task
// still frees its entry, and the next start under the identifier runs.
TEST_F(ConcurrencyMiddlewareTest, AThrowingMappingStillFreesTheIdentifier) {
    Gate gate;
    unaflow::ConcurrencyBlockEffect<Flows::Id> effect(flow, [&gate](const Flows::Id&, std::stop_token) -> AnyAction {
        gate.enter();
        return Done{"unmapped"};
    });
    onQueue(middleware, [&] {
        middleware->execute(effect, Work::download, [](const AnyAction&) -> AnyAction { throw std::runtime_error("no mapping"); });
    });
    const TaskHandle task = middleware->runningTask(Work::download);
    ASSERT_TRUE(task.isValid());
    gate.open();
    task.wait();
    EXPECT_TRUE(task.error());  // the failure is the task's, not swallowed
    EXPECT_TRUE(middleware->cancelations().empty());

    onQueue(middleware, [&] {
        middleware->execute(flow, Work::download, [](const Flows::Id&, std::stop_token) { return Done{"again"}; });
    });
    middleware->runningTask(Work::download).wait();
    // Neither "unmapped" nor an Error for the failed mapping appears; the log holds only the
    // second start's result.
    EXPECT_EQ(reported(), std::vector<AnyAction>{Done{"again"}});
}

// The status is asked for while a task exists and the gate is closed, and outside the middleware's
// queue, unlike a start or a cancel.
TEST_F(ConcurrencyMiddlewareTest, StatusIsAlwaysActive) {
    Gate gate;
    onQueue(middleware, [&] {
        middleware->execute(flow, Work::download, [&gate](const Flows::Id&, std::stop_token) {
            gate.enter();
            return Done{"x"};
        });
    });
    EXPECT_EQ(middleware->status(State{}), unaflow::MiddlewareStatus::active);
    const TaskHandle task = middleware->runningTask(Work::download);
    gate.open();
    task.wait();
}

// With a pool of its own, an orderly quit (or a test) cancels every task from the queue and then
// waits for all of them: once the wait returns, every task has ended and made its report.
TEST(ConcurrencyMiddlewarePool, CancelAllThenWaitForAllLeavesNoTaskRunning) {
    unaflow::TaskPool pool(1, "quit.tasks");  // outlives the middleware, so its tasks end before it goes
    unaflow::XCTestStore<State> test;
    const auto middleware = test.attach<TaskMiddleware>("TaskMiddleware", pool);
    EXPECT_EQ(&middleware->taskPool(), &pool);

    const std::vector<Work> works{Work::download, Work::transcribe, Work::upload};
    std::vector<TaskHandle> tasks;
    // Starting, taking the handles and cancelling share one queue block. With a single worker at
    // most one body can be waiting by then; the other tasks may be cancelled before they begin.
    onQueue(middleware, [&] {
        for (Work work : works) {
            middleware->execute(flow, work, [](const Flows::Id&, std::stop_token stop) -> AnyAction {
                std::mutex mutex;
                std::condition_variable_any cancelled;
                std::unique_lock lock(mutex);
                // The predicate is always false, so only a stop request ends the wait. If the stop
                // was requested before the body began, the wait returns immediately, which lets
                // one worker get through all three tasks in turn.
                cancelled.wait(lock, stop, [] { return false; });  // a transfer that ends only when cancelled
                unaflow::checkCancellation(stop);
                return Done{"finished anyway"};
            });
            tasks.push_back(middleware->runningTask(work));
        }
        middleware->cancelAll();
    });
    pool.waitForAll();

    for (const TaskHandle& task : tasks) EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(middleware->cancelations().empty());
    // The pool wait covers the tasks, not the store, which still has to reduce the three reports.
    test.runUntilIdle();
    const auto reported = test.reduced<unaflow::Actions::DidCancelEffect>();
    ASSERT_EQ(reported.size(), works.size());
    for (Work work : works) {
        EXPECT_EQ(std::count(reported.begin(), reported.end(), unaflow::Actions::DidCancelEffect(work)), 1);
    }
}

#ifndef NDEBUG
using ConcurrencyMiddlewareDeathTest = ConcurrencyMiddlewareTest;

TEST_F(ConcurrencyMiddlewareDeathTest, StartingOrCancellingOutsideItsQueueStopsADebugBuild) {
    // The threadsafe style runs the test anew in a fresh process, instead of continuing from a
    // fork of a process that already has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(middleware->execute(flow, Work::download, [](const Flows::Id&, std::stop_token) { return Done{"x"}; }),
                 "BaseConcurrencyMiddleware::execute called outside a block of the middleware's queue \"TaskMiddleware\"");
    const auto other = test.makeSerialQueue("OtherMiddleware");
    // Being inside some queue is not enough: the check must compare with the middleware's own
    // queue.
    EXPECT_DEATH(other->sync([&] { middleware->cancel(Work::download); }), "BaseConcurrencyMiddleware::cancel called outside");
}
#endif

}  // namespace
