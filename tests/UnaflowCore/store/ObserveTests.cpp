/*
 * Checks how state changes reach observers, and how bind turns plain callbacks into dispatched
 * actions. A dispatch updates the state at once but only posts a delivery to the main executor.
 * When runUntilIdle runs it, each observer's scope is compared with what that observer last saw,
 * and the callback runs only on a difference. Several dispatches before one run therefore merge
 * into one call. Each subscription lives in an Observation handle that can be moved, reset, or
 * kept longer than the store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/Observation.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/StoreFixtures.h"

namespace {

using namespace storetest;
using unaflow::Scope;
using Delivery = unaflow::EnvironmentStore<State>::Delivery;

TEST(Observe, CallsOnTheMainExecutorOnlyWhenItsScopeDiffersFromWhatItLastSaw) {
    unaflow::XCTestStore<State> test;
    std::vector<int> counts;
    auto observation =
        test.store()->observe(Scope<State>::of(&State::counter), [&counts](const State& state) { counts.push_back(state.counter.count); });

    test.dispatch(Rename{"other part"});
    test.runUntilIdle();
    EXPECT_TRUE(counts.empty());

    test.dispatch(Increment{1});
    test.dispatch(Increment{2});
    EXPECT_TRUE(counts.empty()) << "delivered on the main executor, not inside dispatch";
    test.runUntilIdle();
    // Both increments share one delivery, so the observer sees 0 + 1 + 2 = 3 and never the value 1
    // in between.
    EXPECT_EQ(counts, (std::vector<int>{3}));

    // Changed and changed back between two deliveries: nothing differs from what it saw.
    test.dispatch(Increment{1});
    test.dispatch(Increment{-1});
    test.runUntilIdle();
    EXPECT_EQ(counts, (std::vector<int>{3}));

    // The baseline is still 3 after the round trip above, and one more change gives 7.
    test.dispatch(Increment{4});
    test.runUntilIdle();
    EXPECT_EQ(counts, (std::vector<int>{3, 7}));
}

// The slice narrows the scope to a single string inside a part of the state. LoadPage changes
// another field of that same part, so comparing the whole part would cause a call here.
TEST(Observe, ProjectionsAndNestedMembersAreComparedByValue) {
    unaflow::XCTestStore<State> test;
    int calls = 0;
    auto observation = test.store()->observe(
        Scope<State>{}.slice([](const State& state) -> const std::string& { return state.catalogForm.name; }),
        [&calls](const State&) { ++calls; });
    test.dispatch(LoadPage{2});  // same part, another field
    test.runUntilIdle();
    EXPECT_EQ(calls, 0);
    test.dispatch(Rename{"titles"});
    test.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST(Observe, CanDeliverAtOnceOnSubscribing) {
    State initial;
    initial.counter.count = 5;
    unaflow::XCTestStore<State> test(initial);
    std::vector<int> counts;
    auto observation = test.store()->observe(
        Scope<State>::of(&State::counter), [&counts](const State& state) { counts.push_back(state.counter.count); },
        Delivery::nowAndOnChange);
    // Checked before anything is run: the first call happens inside observe itself. That state
    // then counts as seen, so the later run adds no second call.
    EXPECT_EQ(counts, (std::vector<int>{5}));
    test.runUntilIdle();
    EXPECT_EQ(counts, (std::vector<int>{5}));
}

// The defaulted comparison decides whether a render is needed, so every field that affects the
// output has to take part in it.
struct CounterProps {
    int tens = 0;
    friend bool operator==(const CounterProps&, const CounterProps&) = default;
};

// Integer division gives 0 for 3 and 7, then 1 for 12 and 13, so four changes lead to a single
// render.
TEST(Observe, PropsAreRenderedOnlyWhenTheyDiffer) {
    unaflow::XCTestStore<State> test;
    std::vector<int> rendered;
    // The whole state is in scope, so every change is mapped and only the comparison of props
    // holds back a render.
    auto observation = test.store()->observe(
        Scope<State>::whole(), [](const State& state) { return CounterProps{state.counter.count / 10}; },
        [&rendered](const CounterProps& props) { rendered.push_back(props.tens); });

    // Running after each dispatch gives two separate deliveries; together they would merge into
    // one and check less.
    for (const int by : {3, 4}) {  // 3, 7: still no tens
        test.dispatch(Increment{by});
        test.runUntilIdle();
    }
    EXPECT_TRUE(rendered.empty()) << "the props mapped on subscribing count as rendered";
    test.dispatch(Increment{5});  // 12
    test.runUntilIdle();
    test.dispatch(Increment{1});  // 13
    test.runUntilIdle();
    EXPECT_EQ(rendered, (std::vector<int>{1}));

    std::vector<int> renderedAtOnce;
    // The counter is 13 by now, so this subscription renders 1 straight away, independently of the
    // first one.
    auto atOnce = test.store()->observe(
        Scope<State>::of(&State::counter), [](const State& state) { return CounterProps{state.counter.count / 10}; },
        [&renderedAtOnce](const CounterProps& props) { renderedAtOnce.push_back(props.tens); }, Delivery::nowAndOnChange);
    EXPECT_EQ(renderedAtOnce, (std::vector<int>{1}));
}

TEST(Observe, ACancelledSubscriptionIsNotCalledByADeliveryAlreadyPosted) {
    unaflow::XCTestStore<State> test;
    int calls = 0;
    auto observation = test.store()->observe(Scope<State>::of(&State::counter), [&calls](const State&) { ++calls; });
    test.dispatch(Increment{1});
    // Confirms that a delivery is already waiting, so the reset below cancels in between posting
    // and running.
    EXPECT_EQ(test.main().pendingCount(), 1u);
    observation.reset();
    EXPECT_FALSE(observation.isActive());
    test.runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(test.store()->observerCount(), 0u);
}

TEST(Observe, ObserversMayCancelEachOtherAndSubscribeDuringADelivery) {
    unaflow::XCTestStore<State> test;
    std::vector<std::string> calls;
    // Both handles are declared ahead of the first observer, whose callback captures them by
    // reference and uses them later.
    unaflow::Observation second;
    unaflow::Observation added;
    auto first = test.store()->observe(Scope<State>::of(&State::counter), [&](const State&) {
        calls.push_back("first");
        // The second observer is cancelled in the very round that was about to reach it, and must
        // be skipped while the third still gets its call.
        second.reset();
        // Without this check each delivery would subscribe again and replace the handle.
        if (!added.isActive()) {
            added = test.store()->observe(Scope<State>::of(&State::counter), [&calls](const State&) { calls.push_back("added"); });
        }
    });
    second = test.store()->observe(Scope<State>::of(&State::counter), [&calls](const State&) { calls.push_back("second"); });
    auto third = test.store()->observe(Scope<State>::of(&State::counter), [&calls](const State&) { calls.push_back("third"); });

    test.dispatch(Increment{1});
    test.runUntilIdle();
    // The new observer starts from a state whose counter is already 1, so nothing differs for it
    // until the next change.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    calls.clear();
    test.dispatch(Increment{1});
    test.runUntilIdle();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
    EXPECT_EQ(test.store()->observerCount(), 3u);
}

// The two kinds of subscription treat a waiting delivery differently. observe takes the current
// state, already at 1, as its baseline and finds no difference. onStateChanged keeps no such
// baseline, so it is told about the change although it was registered after the dispatch.
TEST(Observe, StartsFromTheStateSeenOnSubscribingWhileStateChangedListenersGetThePendingChange) {
    unaflow::XCTestStore<State> test;
    test.dispatch(Increment{1});  // posted, not yet delivered
    int observed = 0;
    std::vector<int> notified;
    auto observation = test.store()->observe(Scope<State>::of(&State::counter), [&observed](const State&) { ++observed; });
    auto listener = test.store()->onStateChanged(
        [&notified](const std::shared_ptr<const State>& state) { notified.push_back(state->counter.count); });
    test.runUntilIdle();
    EXPECT_EQ(observed, 0);
    EXPECT_EQ(notified, (std::vector<int>{1}));
}

TEST(Observe, HandlesOutliveTheStoreHarmlessly) {
    auto test = std::make_unique<unaflow::XCTestStore<State>>();
    auto observation = test->store()->observe(Scope<State>::whole(), [](const State&) {});
    auto moved = std::move(observation);
    // Moving hands the subscription over: the old handle turns inactive, and only the new one can
    // still cancel it.
    EXPECT_FALSE(observation.isActive());
    EXPECT_TRUE(moved.isActive());
    test.reset();
    // The store is gone by now, so reset must work without reaching it.
    moved.reset();
    EXPECT_FALSE(moved.isActive());
}

TEST(BindWithArguments, MakesAndDispatchesAnActionFromTheArguments) {
    unaflow::XCTestStore<State> test;
    // The type arguments give the parameters of the resulting callback, so it fits a std::function
    // with the same signature.
    const std::function<void(int)> onIncrement = test.store()->bind<int>([](int by) { return Increment{by}; });
    const std::function<void(const std::string&, bool)> onRename =
        test.store()->bind<const std::string&, bool>([](const std::string& name, bool shout) {
            // Returning nullopt means that nothing is dispatched, which is why the history below
            // holds only one Rename. The optional is spelled out so that both branches have a
            // common type.
            return shout ? std::optional<Rename>(Rename{name + "!"}) : std::nullopt;
        });

    onIncrement(4);
    onIncrement(-1);
    // No runUntilIdle is needed, because the state is already reduced when the callback returns: 4
    // - 1 = 3.
    EXPECT_EQ(test.state()->counter.count, 3);
    onRename("quiet", false);
    onRename("loud", true);
    EXPECT_EQ(test.state()->catalogForm.name, "loud!");
    EXPECT_EQ(test.state()->history.seen, (std::vector<std::string>{"Increment", "Increment", "Rename"}));
}

// The callback may outlive the store without keeping it alive. Once the store is gone, even the
// function that makes the action is not run, so made stays 0.
TEST(BindWithArguments, DoesNothingOnceTheStoreIsGone) {
    auto test = std::make_unique<unaflow::XCTestStore<State>>();
    int made = 0;
    const auto bound = test->store()->bind<int>([&made](int by) {
        ++made;
        return Increment{by};
    });
    test.reset();
    bound(1);
    EXPECT_EQ(made, 0);
}

}  // namespace
