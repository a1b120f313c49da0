/*
 * Checks how a store hands reduced actions to its middlewares: which ones get an action, when
 * their queues are woken and in what order they see the states. Dispatching reduces the action
 * under the store's lock and queues it, together with the resulting state, for the middlewares
 * that take its type. The workers are woken after the lock is released. A recording middleware
 * notes type and counter for each action, so the expected strings show both order and state.
 * Manual executors make the first tests repeatable, and the last one uses real threads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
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

// Takes only the action types it lists (none: every action) and counts how often the store asked
// its status.
class Selective : public unaflow::Middleware<State>, public unaflow::ReducibleMiddleware<State> {
public:
    Selective(std::shared_ptr<unaflow::Store<State>> store, std::shared_ptr<unaflow::DispatchQueue> queue,
              std::vector<std::type_index> takes)
        : Middleware(std::move(store), std::move(queue)), takes_(std::move(takes)) {}
    std::vector<std::type_index> actionTypes() const override { return takes_; }
    // Notes the counter of the state that came out of the action, not of the one before it: an
    // increment by 1 from zero is recorded as "Increment@1".
    void reduce(const AnyAction& action, const State& state) override {
        seen.push_back(action.typeName() + "@" + std::to_string(state.counter.count));
    }
    unaflow::MiddlewareStatus status(const State&) const override {
        // The store asks through a const reference, which is why the counter is mutable.
        ++statusAsked;
        return unaflow::MiddlewareStatus::active;
    }
    std::vector<std::string> seen;  // on the queue
    mutable int statusAsked = 0;    // under the store's lock

private:
    std::vector<std::type_index> takes_;
};

TEST(HandOff, AMiddlewareGetsOnlyTheActionTypesItDeclares) {
    unaflow::XCTestStore<State> test;
    const auto renames = test.attach<Selective>("Renames", unaflow::actionTypesOf<Rename, Increment>());
    const auto everything = test.attach<Selective>("Everything", std::vector<std::type_index>{});
    // The increment brings the counter to 1, and LoadPage and Rename leave it there. The Tagged
    // action that follows raises it to 2, which gives "Tagged@2".
    test.dispatch(ActionGroup{Increment{1}, LoadPage{2}, Rename{"a"}});
    test.dispatch(Tagged{});
    test.runUntilIdle();
    EXPECT_EQ(renames->seen, (std::vector<std::string>{"Increment@1", "Rename@1"}));
    // One question each for Increment and Rename. LoadPage and Tagged are filtered out by type
    // before the status is asked.
    EXPECT_EQ(renames->statusAsked, 2) << "nothing is asked of a middleware for the types it does not take";
    EXPECT_EQ(everything->seen, (std::vector<std::string>{"Increment@1", "LoadPage@1", "Rename@1", "Tagged@2"}));
}

// A pool that notes, for every block posted to it, whether the posting thread was inside the store's
// reduction (holding its lock) at that moment.
class WatchingPool final : public unaflow::Executor {
public:
    void post(std::function<void()> work) override {
        // Until the store pointer is set this notes false, so posts made during creation do not
        // count as made under the lock.
        postedUnderLock.push_back(store && unaflow::detail::isReducingOnThisThread(store));
        // Passed on to a manual executor, so the work stays queued until the test drains it.
        inner.post(std::move(work));
    }
    const void* store = nullptr;
    std::vector<bool> postedUnderLock;
    unaflow::ManualExecutor inner;
};

TEST(HandOff, WorkersAreWokenAfterTheLockOncePerQueueForABurst) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<WatchingPool>();
    auto store = unaflow::EnvironmentStore<State>::create(State{}, {}, unaflow::StoreRuntime{main, pool, nullptr});
    // The store needs the pool in order to be created, so its address can be filled in only
    // afterwards.
    pool->store = store.get();
    auto first = std::make_shared<Selective>(store->dispatcher(), store->makeSerialQueue("First"), std::vector<std::type_index>{});
    auto second = std::make_shared<Selective>(store->dispatcher(), store->makeSerialQueue("Second"), std::vector<std::type_index>{});
    store->attach(first);
    store->attach(second);

    store->dispatch(ActionGroup{Increment{1}, Increment{2}, Rename{"x"}, Increment{3}});
    // Four actions for two queues make eight hand-offs but just two posts, since a queue that is
    // already due to run needs no second wake.
    EXPECT_EQ(pool->postedUnderLock, (std::vector<bool>{false, false})) << "one wake per middleware queue, none under the lock";
    EXPECT_EQ(main->pendingCount(), 1u);

    // The queues run what was queued, in reduction order.
    pool->inner.drain();
    // The increments of 1, 2 and 3 take the counter to 1, 3 and 6, and the rename in between sees
    // 3. Each entry carries the state of its own action, even though the queue runs after all four
    // were reduced.
    EXPECT_EQ(first->seen, (std::vector<std::string>{"Increment@1", "Increment@3", "Rename@3", "Increment@6"}));
    EXPECT_EQ(second->seen, first->seen);

    // A sync on a queue whose worker was not woken yet still runs what it holds.
    store->dispatch(Increment{1});
    // The pool has not been drained since the dispatch, so the new action can only have run
    // because of this call.
    first->queue()->sync([] {});
    EXPECT_EQ(first->seen.back(), "Increment@7");
    // The second queue had no such call and gets its action when the pool runs.
    pool->inner.drain();
    EXPECT_EQ(second->seen.back(), "Increment@7");
    // The middlewares and the store are let go before the last drains, so that blocks still
    // pending then run while both executors exist.
    first.reset();
    second.reset();
    store.reset();
    pool->inner.drain();
    main->drain();
}

TEST(HandOff, ManyThreadsDispatchingKeepEveryMiddlewaresOrderOnARealPool) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ThreadPool>(4);
    auto store = unaflow::EnvironmentStore<State>::create(State{}, {}, unaflow::StoreRuntime{main, pool, nullptr});
    std::vector<std::shared_ptr<Selective>> middlewares;
    for (int i = 0; i < 6; ++i) {
        // Middlewares with an odd number declare Tagged and the others take everything. As only
        // Tagged is dispatched, all six must record the same list.
        middlewares.push_back(std::make_shared<Selective>(store->dispatcher(), store->makeSerialQueue("M" + std::to_string(i)),
                                                          i % 2 ? unaflow::actionTypesOf<Tagged>() : std::vector<std::type_index>{}));
        store->attach(middlewares.back());
    }
    constexpr int threads = 4;
    constexpr int perThread = 300;
    {
        // The threads are joined when this block ends, so all 1200 dispatches have returned before
        // the checks begin.
        std::vector<std::jthread> dispatchers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is copied because the loop goes on changing it while the threads
            // run.
            dispatchers.emplace_back([&store, t] {
                for (int i = 0; i < perThread; ++i) store->dispatch(Tagged{t, i});
            });
        }
    }
    for (const auto& middleware : middlewares) {
        // The queue is serial, so this empty block runs after everything queued before it. From
        // then on the list is complete and can be read from this thread.
        middleware->queue()->sync([] {});
        ASSERT_EQ(middleware->seen.size(), static_cast<std::size_t>(threads * perThread));
        // The counter grows by one per action: each middleware saw the states in reduction order.
        for (std::size_t i = 0; i < middleware->seen.size(); ++i) {
            // The entries have to run from "Tagged@1" to "Tagged@1200". A swapped, lost or
            // repeated hand-off would break the sequence, whichever thread sent the action.
            EXPECT_EQ(middleware->seen[i], "Tagged@" + std::to_string(i + 1));
        }
    }
    main->drain();
}

}  // namespace
