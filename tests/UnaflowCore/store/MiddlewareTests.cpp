/*
 * Checks how a store feeds its middleware: which actions or state changes each one gets, with
 * which state, on which queue, and what happens on cancelling and teardown. A dispatch reduces at
 * once and then queues a block for each middleware, which may dispatch again from there. Most
 * tests use XCTestStore, whose blocks wait for runUntilIdle, so what a middleware saw is read
 * after that call. One test uses a real thread pool instead and waits with sync. The middleware
 * classes record into plain fields without locks, so they rely on running one block at a time on
 * their own serial queue.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/StoreFixtures.h"

namespace {

using namespace storetest;
using unaflow::ActionGroup;
using unaflow::AnyAction;
using unaflow::DispatchQueue;
using unaflow::Middleware;
using unaflow::Store;

// One handed-over action, in a form that compares as a whole, so a test can check order, state and
// queue in one go.
struct Seen {
    std::string action;
    int count;
    bool onOwnQueue;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Records every action it is handed, with the counter of the state it came with. Like an effect, it
// answers Rename{"load"} by dispatching Increment{5} from its queue.
class RecordingMiddleware : public Middleware<State>, public unaflow::ReducibleMiddleware<State> {
public:
    using Middleware::Middleware;
    // The state passed in is the one right after this action, not the newest one in the store.
    void reduce(const AnyAction& action, const State& state) override {
        seen.push_back(Seen{action.typeName(), state.counter.count, queue()->isCurrent()});
        // The entry is stored before the answer is dispatched. The Increment comes back to this
        // same middleware, and the chain ends there because only Rename{"load"} is answered.
        if (const auto* rename = action.as<Rename>(); rename && rename->name == "load") store()->dispatch(Increment{5});
    }
    std::vector<Seen> seen;  // touched only on the queue
};

class CounterObserver : public Middleware<State>, public unaflow::ObservableMiddleware<State> {
public:
    using Middleware::Middleware;
    // Limits the observer to the counter part; changes elsewhere in the state must not reach
    // observe().
    unaflow::Scope<State> scope() const override { return unaflow::Scope<State>::of(&State::counter); }
    void observe(const State& state) override { observed.push_back(state.counter.count); }
    std::vector<int> observed;
};

// Differs from its base only in the status, so an empty seen list can come only from that.
class InactiveMiddleware : public RecordingMiddleware {
public:
    using RecordingMiddleware::RecordingMiddleware;
    unaflow::MiddlewareStatus status(const State&) const override { return unaflow::MiddlewareStatus::inactive; }
};

TEST(Middleware, ReducibleGetsEveryGroupMemberWithTheStateAfterIt) {
    unaflow::XCTestStore<State> test;
    const auto middleware = test.attach<RecordingMiddleware>("RecordingMiddleware");
    test.dispatch(ActionGroup{Increment{1}, Rename{"x"}, Increment{2}});
    EXPECT_TRUE(middleware->seen.empty());  // asynchronous: nothing yet
    test.runUntilIdle();
    // The counts run 1, 1, 3: Rename leaves the counter alone and the last Increment adds 2. With
    // only the group's final state, all three would read 3.
    EXPECT_EQ(middleware->seen, (std::vector<Seen>{{"Increment", 1, true}, {"Rename", 1, true}, {"Increment", 3, true}}));
    EXPECT_EQ(middleware->queue()->label(), "RecordingMiddleware");
}

TEST(Middleware, EffectAnswersReachTheStore) {
    unaflow::XCTestStore<State> test;
    const auto middleware = test.attach<RecordingMiddleware>("RecordingMiddleware");
    test.dispatch(Rename{"load"});
    test.runUntilIdle();
    EXPECT_EQ(test.state()->counter.count, 5);
    EXPECT_EQ(test.reduced<Increment>(), (std::vector<Increment>{Increment{5}}));
    // The answer is handed to its own sender as well, like any other action.
    EXPECT_EQ(middleware->seen.back(), (Seen{"Increment", 5, true}));
}

TEST(Middleware, ObservableIsCalledOnlyWhenItsScopeChanged) {
    unaflow::XCTestStore<State> test;
    const auto observer = test.attach<CounterObserver>("CounterObserver");
    test.dispatch(Rename{"other part"});
    test.dispatch(Increment{1});
    test.dispatch(LoadPage{1});
    test.dispatch(ActionGroup{Increment{1}, Rename{"again"}, Increment{1}});
    test.runUntilIdle();
    // Group members are observed one by one, so the group gives both 2 and 3, while Rename and
    // LoadPage give nothing.
    EXPECT_EQ(observer->observed, (std::vector<int>{1, 2, 3}));
}

TEST(Middleware, InactiveMiddlewareGetsNothing) {
    unaflow::XCTestStore<State> test;
    const auto middleware = test.attach<InactiveMiddleware>("InactiveMiddleware");
    test.dispatch(Increment{1});
    test.runUntilIdle();
    EXPECT_TRUE(middleware->seen.empty());
}

// The count is checked before runUntilIdle, so attaching must already be done when subscribe
// returns.
TEST(Middleware, SubscribeBuildsWithTheStoreAndAttachesBeforeReturning) {
    unaflow::XCTestStore<State> test;
    std::shared_ptr<RecordingMiddleware> built;
    test.subscribe([&](std::shared_ptr<Store<State>> store) {
        built = std::make_shared<RecordingMiddleware>(store, test.makeSerialQueue("RecordingMiddleware"));
        return built;
    });
    EXPECT_EQ(test.store()->middlewareCount(), 1u);
    test.dispatch(Increment{1});
    test.runUntilIdle();
    EXPECT_EQ(built->seen.size(), 1u);
}

TEST(Middleware, DefaultProtocolAnswers) {
    unaflow::XCTestStore<State> test;
    const auto middleware = test.attach<RecordingMiddleware>("RecordingMiddleware");
    EXPECT_EQ(middleware->status(State{}), unaflow::MiddlewareStatus::active);
    // With no effect running, cancel finds nothing and answers false, and cancelAll may still be
    // called.
    EXPECT_FALSE(middleware->cancel(unaflow::AnyHashable("anything")));
    middleware->cancelAll();
    const auto other = test.makeSerialQueue("Other");
    middleware->setQueue(other);
    EXPECT_EQ(middleware->queue(), other);
}

class CountingMiddleware : public RecordingMiddleware {
public:
    using RecordingMiddleware::RecordingMiddleware;
    void reduce(const AnyAction& action, const State& state) override {
        ++calls;
        RecordingMiddleware::reduce(action, state);
    }
    // Static, because the test reads it after the middleware itself has been destroyed.
    static inline int calls = 0;
};

TEST(Middleware, ReleasedWithTheStoreAndItsPendingBlocksFindItGone) {
    auto test = std::make_unique<unaflow::XCTestStore<State>>();
    // The returned shared pointer is dropped at the end of this statement, so from here only the
    // store's side keeps the middleware alive.
    std::weak_ptr<CountingMiddleware> weak = test->attach<CountingMiddleware>("CountingMiddleware");
    CountingMiddleware::calls = 0;
    test->dispatch(Increment{1});
    // Proves that a block was waiting; without it, zero calls at the end would show nothing.
    EXPECT_GT(test->pool().pendingCount(), 0u);
    test.reset();  // releases the store first, then runs what was left
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(CountingMiddleware::calls, 0);
}

// Many threads dispatch at once onto a real pool: no action is lost, every thread's actions keep
// their order, and the middleware sees them exactly in reduction order.
class OrderChecker : public Middleware<State>, public unaflow::ReducibleMiddleware<State> {
public:
    using Middleware::Middleware;
    void reduce(const AnyAction& action, const State& state) override {
        const auto* tagged = action.as<Tagged>();
        if (!tagged) return;
        ++received;
        // Every tagged action raises the counter by one, so the nth one received must come with a
        // count of n. A skipped or swapped action breaks that match.
        if (state.counter.count != received) outOfOrder = true;
        // A thread seen for the first time starts at 0, so sequence numbers have to begin at 1.
        auto& last = lastSequence[tagged->thread];
        if (tagged->sequence <= last) outOfOrder = true;
        last = tagged->sequence;
    }
    int received = 0;
    bool outOfOrder = false;
    std::map<int, int> lastSequence;
};

// Answers every tenth tagged action from its queue, as an effect would, while others dispatch.
class Echoer : public Middleware<State>, public unaflow::ReducibleMiddleware<State> {
public:
    using Middleware::Middleware;
    void reduce(const AnyAction& action, const State&) override {
        // Sequences 10 to 150 give 15 echoes for each thread. An echo is a Rename, not a Tagged,
        // so it is not answered again.
        if (const auto* tagged = action.as<Tagged>(); tagged && tagged->sequence % 10 == 0) store()->dispatch(Rename{"echo"});
    }
};

TEST(Middleware, ConcurrentDispatchesAreNeitherLostNorReordered) {
    constexpr int threads = 8;
    constexpr int perThread = 150;
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ThreadPool>(4);
    auto store = unaflow::EnvironmentStore<State>::create(State{}, {}, unaflow::StoreRuntime{main, pool, nullptr});
    // Both are attached before any thread starts, since OrderChecker counts from the first action.
    auto checker = std::make_shared<OrderChecker>(store->dispatcher(), store->makeSerialQueue("OrderChecker"));
    store->attach(checker);
    auto echoer = std::make_shared<Echoer>(store->dispatcher(), store->makeSerialQueue("Echoer"));
    store->attach(echoer);

    std::vector<std::thread> dispatchers;
    for (int t = 0; t < threads; ++t) {
        // t is copied because the loop goes on changing it; store can be a reference because the
        // threads are joined before it goes away.
        dispatchers.emplace_back([&store, t] {
            for (int i = 1; i <= perThread; ++i) store->dispatch(Tagged{t, i});
        });
    }
    // Reduction is finished when dispatch returns, so the counter is complete right after the
    // joins.
    for (auto& thread : dispatchers) thread.join();
    EXPECT_EQ(store->state()->counter.count, threads * perThread);

    // The order of the two syncs matters: echoes put further blocks on the checker's queue, so the
    // echoer has to finish first.
    echoer->queue()->sync([] {});   // every echo has been dispatched (and reduced)
    checker->queue()->sync([] {});  // every block submitted before has run
    EXPECT_EQ(checker->received, threads * perThread);
    EXPECT_FALSE(checker->outOfOrder);
    // 8 * 150 = 1200 tagged actions plus 120 echoes make 1320; multiplying before dividing keeps
    // the integer result exact.
    EXPECT_EQ(store->state()->history.seen.size(), static_cast<std::size_t>(threads * perThread * 11 / 10));
    main->drain();
}

}  // namespace

namespace {

// Records, on its own queue, the actions it was handed and when its cancelAll() ran.
class CancellingMiddleware : public RecordingMiddleware {
public:
    using RecordingMiddleware::RecordingMiddleware;
    // Writes into the same list as reduce, so the list shows whether cancelling ran after the
    // actions queued before it. The 0 is a filler, as no state is passed here.
    void cancelAll() override { seen.push_back(Seen{"cancelAll", 0, queue()->isCurrent()}); }
};

TEST(Middleware, StoreCancelAllRunsEachCancelAllOnItsQueueAfterWhatWasQueuedAndReturnsOnceAllRan) {
    unaflow::XCTestStore<State> test;
    // Two middleware objects, each with its own queue, show that every one is cancelled on its own
    // queue.
    const auto first = test.attach<CancellingMiddleware>("First");
    const auto second = test.attach<CancellingMiddleware>("Second");
    test.dispatch(Increment{1});  // queued on both, not yet run

    test.store()->cancelAll();

    // Nothing was left to the manual executors: cancelAll ran every block itself, in order.
    const std::vector<Seen> expected{{"Increment", 1, true}, {"cancelAll", 0, true}};
    EXPECT_EQ(first->seen, expected);
    EXPECT_EQ(second->seen, expected);
}

}  // namespace
