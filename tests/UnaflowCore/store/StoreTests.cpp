/*
 * Tests the store through XCTestStore. An action given to dispatch is reduced by the parts of the
 * state before the call returns, so the tests read the state straight after it. Notifications,
 * middleware and the list of reduced actions are checked only after runUntilIdle has run the
 * queued work. Echo::onTrigger is a static hook that lets a test act in the middle of a reduction;
 * it outlives the test, so the tests that set it put it back to nullptr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/errors/UncaughtError.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "UnaflowCore/store/useStore.h"
#include "unaflow/StoreFixtures.h"
#include "unaflow/UncaughtErrors.h"

namespace {

using namespace storetest;
using unaflow::ActionGroup;
using unaflow::AnyAction;

using unaflowtest::UncaughtErrors;

TEST(Store, StateIsReadableAtOnceAfterCreation) {
    State initial;
    initial.counter.count = 5;
    unaflow::XCTestStore<State> test(initial);
    EXPECT_EQ(test.state()->counter.count, 5);
}

TEST(Store, CreationWithoutExecutorsIsRefused) {
    EXPECT_THROW(unaflow::EnvironmentStore<State>::create(State{}, {}, unaflow::StoreRuntime{}), std::invalid_argument);
}

TEST(Store, StateShowsTheActionWhenDispatchReturns) {
    unaflow::XCTestStore<State> test;
    test.dispatch(Increment{2});
    EXPECT_EQ(test.state()->counter.count, 2);
    test.dispatch(Increment{3});
    EXPECT_EQ(test.state()->counter.count, 5);
}

TEST(Store, SnapshotsAreImmutable) {
    unaflow::XCTestStore<State> test;
    // Held across the dispatch: the reduction has to produce a new state and not write through
    // this one, which must still show 0 while the store shows 1.
    const auto before = test.state();
    test.dispatch(Increment{1});
    EXPECT_EQ(before->counter.count, 0);
    EXPECT_EQ(test.state()->counter.count, 1);
}

TEST(Store, EveryPartReducesInDeclarationOrderAndNestedPartsFirst) {
    unaflow::XCTestStore<State> test;
    test.dispatch(LoadPage{2});
    const auto state = test.state();
    EXPECT_EQ(state->history.seen, (std::vector<std::string>{"LoadPage"}));
    EXPECT_EQ(state->rootForm.reduceCalls, 1);
    EXPECT_EQ(state->catalogForm.pager.pages, (std::vector<int>{2}));
    // The form's own case already saw its pager updated.
    EXPECT_EQ(state->catalogForm.pagesSeenByOwnCase, 1);
}

TEST(Store, GroupMembersReachFormsInOrder) {
    unaflow::XCTestStore<State> test;
    // The nested group is flattened in place, so the history lists five member names in written
    // order and no entry for a group. The increments add up to 1 + 2 = 3, and the later Rename
    // wins with "b".
    test.dispatch(ActionGroup{Increment{1}, LoadPage{1}, ActionGroup{Rename{"a"}, Increment{2}}, Rename{"b"}});
    const auto state = test.state();
    EXPECT_EQ(state->history.seen, (std::vector<std::string>{"Increment", "LoadPage", "Rename", "Increment", "Rename"}));
    EXPECT_EQ(state->catalogForm.name, "b");
    EXPECT_EQ(state->counter.count, 3);
}

TEST(Store, EmptyGroupChangesNothing) {
    unaflow::XCTestStore<State> test;
    const auto before = test.state();
    test.dispatch(ActionGroup{});
    EXPECT_EQ(test.state(), before);
    test.runUntilIdle();
    EXPECT_TRUE(test.reducedActions().empty());
}

TEST(Store, ActionDispatchedDuringReductionIsQueuedNotLost) {
    unaflow::XCTestStore<State> test;
    // This runs while Trigger is being reduced, so the dispatch is nested in the one below. The
    // dispatcher is captured by value, which keeps the hook independent of the test's locals.
    Echo::onTrigger = [store = test.dispatcher()] { store->dispatch(Rename{"echo"}); };
    test.dispatch(ActionGroup{Trigger{}, Increment{1}});
    Echo::onTrigger = nullptr;

    // The echo's Rename is reduced by the outermost dispatch, after the whole group, before it returns.
    const auto state = test.state();
    EXPECT_EQ(state->history.seen, (std::vector<std::string>{"Trigger", "Increment", "Rename"}));
    EXPECT_EQ(state->catalogForm.name, "echo");
    test.runUntilIdle();
    // The nested action is recorded exactly once, so queueing it neither drops nor repeats it.
    EXPECT_EQ(test.reduced<Rename>(), (std::vector<Rename>{Rename{"echo"}}));
}

// Logs the type name of each action passed to its reduce. The inherited constructor takes a
// dispatcher and a serial queue, and the test reads the log only after runUntilIdle.
class CountingObserver : public unaflow::Middleware<State>, public unaflow::ReducibleMiddleware<State> {
public:
    using Middleware::Middleware;
    void reduce(const AnyAction& action, const State&) override { seen.push_back(action.typeName()); }
    std::vector<std::string> seen;
};

TEST(Store, MiddlewareAttachedDuringReductionGetsTheFollowingActions) {
    unaflow::XCTestStore<State> test;
    std::shared_ptr<CountingObserver> attached;
    // Attaching happens while Trigger is being reduced. The middleware therefore misses Trigger
    // but gets the Increment from the same group and the one dispatched later, which makes two
    // entries. The captures by reference hold because the hook is cleared before the locals go.
    Echo::onTrigger = [&] {
        attached = std::make_shared<CountingObserver>(test.dispatcher(), test.makeSerialQueue("CountingObserver"));
        test.store()->attach(attached);
        EXPECT_EQ(test.store()->middlewareCount(), 1u);
    };
    test.dispatch(ActionGroup{Trigger{}, Increment{1}});
    Echo::onTrigger = nullptr;
    test.dispatch(Increment{1});
    test.runUntilIdle();
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->seen, (std::vector<std::string>{"Increment", "Increment"}));
}

TEST(Store, FieldUpdateGoesThroughTheCustomSetterWithoutTheFormsReducer) {
    unaflow::XCTestStore<State> test;
    // The one value 4 ends up in two fields, which shows that the write went through the setter of
    // the path and not straight into selectedMenuItem. The count of 0 reduce calls shows that the
    // form's own reducer was passed over.
    test.dispatch(unaflow::Actions::UpdateFormField(RootForm::selectedMenuItemPath(), 4));
    const auto state = test.state();
    EXPECT_EQ(state->rootForm.selectedMenuItem, 4);
    EXPECT_EQ(state->rootForm.reservedMenuItem, 4);
    EXPECT_EQ(state->rootForm.reduceCalls, 0);
    // The other parts reduce it as any action.
    EXPECT_EQ(state->catalogForm.name, "");
}

TEST(Store, BindingReadsTheCurrentFieldAndWritesByDispatching) {
    unaflow::XCTestStore<State> test;
    // After set, get returns what the dispatched update left in the state, with no need to drain
    // the executors first.
    const auto email = test.store()->binding(&State::rootForm, UNAFLOW_FIELD(RootForm, email));
    const auto menu = test.store()->binding(&State::rootForm, RootForm::selectedMenuItemPath());
    email.set("a@b.c");
    EXPECT_EQ(email.get(), "a@b.c");
    menu.set(2);
    EXPECT_EQ(menu.get(), 2);
    EXPECT_EQ(test.state()->rootForm.reservedMenuItem, 2);
    EXPECT_EQ(test.state()->rootForm.reduceCalls, 0);

    test.runUntilIdle();
    const auto reduced = test.reducedActions();
    // Each set became one action, in the order of the calls, so the first carries the path of
    // email.
    ASSERT_EQ(reduced.size(), 2u);
    ASSERT_NE(reduced[0].value.fieldUpdate(), nullptr);
    EXPECT_EQ(reduced[0].value.fieldUpdate()->pathName(), "email");
}

TEST(Store, BindDispatchesOnEveryCallAndNothingOnceTheStoreIsGone) {
    // Held by pointer so that the store can be destroyed in mid-test while the bound closure lives
    // on.
    auto test = std::make_unique<unaflow::XCTestStore<State>>();
    const auto increment = test->store()->bind(Increment{1});
    increment();
    increment();
    EXPECT_EQ(test->state()->counter.count, 2);
    test.reset();
    increment();  // must not crash
}

TEST(Store, ReducerThatThrowsLeavesTheStateAndIsReported) {
    // Declared before the store and so destroyed after it, which keeps it in place for the store's
    // whole life.
    UncaughtErrors errors;
    unaflow::XCTestStore<State> test;
    test.dispatch(Increment{1});
    const auto before = test.state();
    // Only the member that throws is given up. The Increment after it is still reduced, taking the
    // count from 1 to 2, and neither the history nor the reduced actions keep a trace of Boom.
    test.dispatch(ActionGroup{Boom{}, Increment{1}});
    EXPECT_EQ(test.state()->counter.count, 2);
    EXPECT_EQ(test.state()->history.seen, (std::vector<std::string>{"Increment", "Increment"}));
    ASSERT_EQ(errors.contexts().size(), 1u);
    EXPECT_EQ(errors.contexts()[0], "reduction of Boom");
    test.runUntilIdle();
    EXPECT_TRUE(test.reduced<Boom>().empty());
}

TEST(Store, DispatchRecordsTheCallersPosition) {
    unaflow::XCTestStore<State> test;
    // clang-format off
    test.dispatch(Increment{1}); const int line = __LINE__;
    // clang-format on
    test.store()->dispatchAction(Increment{2}, unaflow::ActionPriority::Default, unaflow::SourcePos("Effect.cpp", "upstream", 7));
    test.runUntilIdle();
    const auto reduced = test.reducedActions();
    ASSERT_EQ(reduced.size(), 2u);
    // The dispatch and __LINE__ have to share one source line for these numbers to match, which is
    // why the formatter is switched off there.
    EXPECT_EQ(reduced[0].position.line, line);
    EXPECT_NE(reduced[0].position.file.find("StoreTests.cpp"), std::string::npos);
    // A position passed in by the caller is kept as given and not replaced by the place of the
    // call.
    EXPECT_EQ(reduced[1].position, unaflow::SourcePos("Effect.cpp", "upstream", 7));
}

// A state whose parts can stay unchanged, for the notification tests.
struct Quiet {
    CounterFlow counter;
    friend bool operator==(const Quiet&, const Quiet&) = default;
    // Hands the part over by reference, so the visitor can change it in place.
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(counter);
    }
};

TEST(Store, StateChangesAreNotifiedOnceOnTheMainExecutorWithTheNewestState) {
    unaflow::XCTestStore<Quiet> test;
    std::vector<int> notified;
    auto subscription = test.store()->onStateChanged(
        [&notified](const std::shared_ptr<const Quiet>& state) { notified.push_back(state->counter.count); });
    // Three dispatches before the main executor runs share one pending notification. It delivers
    // the state as it is by then, so the observer sees a single 3 and not 1, 2, 3.
    test.dispatch(Increment{1});
    test.dispatch(Increment{1});
    test.dispatch(Increment{1});
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(test.main().pendingCount(), 1u);
    test.runUntilIdle();
    EXPECT_EQ(notified, (std::vector<int>{3}));

    // Quiet has only a counter, which Rename does not touch, so the state stays equal and nothing
    // is posted.
    test.dispatch(Rename{"changes nothing here"});
    EXPECT_EQ(test.main().pendingCount(), 0u);

    // Releasing the subscription ends it: the next Increment brings the count to 4, yet the list
    // stays at {3}.
    subscription.reset();
    test.dispatch(Increment{1});
    test.runUntilIdle();
    EXPECT_EQ(notified, (std::vector<int>{3}));
}

TEST(Store, UseStoreHandsOverTheLiveStore) {
    auto test = std::make_unique<unaflow::XCTestStore<Quiet>>();
    test->dispatch(Increment{4});
    int seen = -1;
    // The callback runs before useStore returns, since seen is checked right after. The result
    // tells whether there was a live store to hand over.
    EXPECT_TRUE(unaflow::useStore<Quiet>([&seen](const std::shared_ptr<unaflow::Store<Quiet>>& store) {
        seen = store->state()->counter.count;
    }));
    EXPECT_EQ(seen, 4);
    test.reset();
    EXPECT_FALSE(unaflow::useStore<Quiet>([](const std::shared_ptr<unaflow::Store<Quiet>>&) { FAIL(); }));
}

TEST(Store, DispatcherOutlivesTheStoreHarmlessly) {
    auto test = std::make_unique<unaflow::XCTestStore<Quiet>>();
    const auto dispatcher = test->dispatcher();
    dispatcher->dispatch(Increment{2});
    EXPECT_EQ(test->state()->counter.count, 2);
    test.reset();
    // With the store gone this has no effect, and the dispatcher still answers with the last
    // state: 2 and not 4.
    dispatcher->dispatch(Increment{2});
    EXPECT_EQ(dispatcher->state()->counter.count, 2);
}

}  // namespace
