/*
 * Checks how an effect built from a publisher, a function or a single action turns its results
 * into actions. A canned publisher emits values and then fails or finishes, the constructor under
 * test maps them, and collect records what a subscriber sees. Publisher forms do their work at
 * each subscription, while the function form runs once when the effect is made. The last test goes
 * through a middleware and a store instead, to see which source position travels with the
 * dispatched actions.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/middleware/Effect.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/EffectFixtures.h"

namespace {

using namespace effecttest;
using unaflow::AnyAction;
using unaflow::Effect;
using unaflow::Publisher;
using unaflow::SourcePos;

// Given to the constructors and expected back in the actions they make, so a lost or swapped
// identifier fails the comparisons.
const Flows::Id flow{"CatalogFlow"};

// Emits `values` at each subscription, then fails with "Server is down" (or finishes when `fails` is
// false), counting its subscriptions.
template <class T>
Publisher<T, std::exception_ptr> emitting(std::vector<T> values, bool fails, std::shared_ptr<int> subscriptions = nullptr) {
    // The values are captured by copy, so each subscription replays the whole list. Everything is
    // delivered before the callback returns, which leaves nothing to cancel and explains the empty
    // handle.
    return Publisher<T, std::exception_ptr>::create([values, fails, subscriptions](auto sink) {
        if (subscriptions) ++*subscriptions;
        for (const T& value : values) sink->receive(value);
        if (fails) sink->receiveCompletion(std::make_exception_ptr(unaflow::LocalizedError("Server is down")));
        else sink->receiveCompletion(std::nullopt);
        return unaflow::Cancellable();
    });
}

// Each subscription gets its own handle in the caller's vector. The reference to the new element
// is used only within collect, so later growth of the vector does not matter.
std::shared_ptr<Received> subscribe(const Effect& effect, std::vector<unaflow::Cancellable>& handles) {
    handles.emplace_back();
    return collect(effect.upstream, handles.back());
}

TEST(EffectConstructors, EachValueBecomesOneActionAndAFailureOneErrorThenTheEnd) {
    const unaflow::Actions::Error failure(std::string("Server is down"), flow);
    struct Row {
        const char* name;
        Effect effect;
        std::vector<AnyAction> expected;
    };
    // An output that is an empty list still makes an action with no items, whereas a publisher
    // with no output makes none. With outputs 1, 2, 3 and a failure, the mapper row expects three
    // increments and then the error.
    const std::vector<Row> rows = {
        {"mapper giving an action",
         Effect::actions(emitting<int>({1, 2, 3}, true), flow, [](int value) { return Increment{value}; }),
         {Increment{1}, Increment{2}, Increment{3}, failure}},
        {"mapper giving an item",
         Effect::item(emitting<int>({1, 2}, true), flow, [](int value) { return std::to_string(value); }),
         {unaflow::Actions::DidLoadItem<std::string>("1", flow), unaflow::Actions::DidLoadItem<std::string>("2", flow), failure}},
        {"item itself", Effect::item(emitting<int>({5}, true), flow), {unaflow::Actions::DidLoadItem<int>(5, flow), failure}},
        {"list of items",
         Effect::items(emitting<std::vector<int>>({{1, 2}, {}}, true), flow),
         {unaflow::Actions::DidLoadItems<int>({1, 2}, flow, true), unaflow::Actions::DidLoadItems<int>({}, flow, true), failure}},
        {"list mapped element by element",
         Effect::items(emitting<std::vector<int>>({{3, 4}}, true), flow, [](const int& value) { return std::to_string(value); }),
         {unaflow::Actions::DidLoadItems<std::string>({"3", "4"}, flow, true), failure}},
        {"finishing without output", Effect::item(emitting<int>({}, false), flow), {}},
        {"failing at once", Effect::items(emitting<std::vector<int>>({}, true), flow), {failure}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<unaflow::Cancellable> handles;
        const auto received = subscribe(row.effect, handles);
        EXPECT_EQ(received->actions, row.expected);
        // Holds for the failing rows too: the failure has become an ordinary action, so the stream
        // itself ends normally.
        EXPECT_TRUE(received->finished);
    }
}

TEST(EffectConstructors, TheErrorCarriesTheLocalisedDescriptionAndTheIdentifier) {
    std::vector<unaflow::Cancellable> handles;
    const auto received = subscribe(Effect::item(emitting<int>({}, true), flow), handles);
    ASSERT_EQ(received->actions.size(), 1u);
    const auto* error = received->actions[0].as<unaflow::Actions::Error>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->error, std::optional<std::string>("Server is down"));
    EXPECT_TRUE(error->id == flow);
    // The text is the same but the type is not, and identifiers match only when both agree.
    EXPECT_FALSE(error->id == std::string("CatalogFlow"));
    EXPECT_FALSE(error->meta.has_value());
}

TEST(EffectConstructors, PublisherFormsSubscribeAnewEachTimeAndNeverBefore) {
    // Shared with the publisher's callback, so the count can be read here after the subscriptions
    // have run.
    auto subscriptions = std::make_shared<int>(0);
    const Effect effect = Effect::item(emitting<int>({1}, false, subscriptions), flow);
    EXPECT_EQ(*subscriptions, 0);
    std::vector<unaflow::Cancellable> handles;
    const auto first = subscribe(effect, handles);
    const auto second = subscribe(effect, handles);
    EXPECT_EQ(*subscriptions, 2);
    EXPECT_EQ(first->actions, second->actions);
}

TEST(EffectConstructors, FunctionFormCallsItsFunctionOnceEvenWithoutSubscribers) {
    int calls = 0;
    // The effect is left without a subscriber on purpose: the count of 1 below can only come from
    // making it.
    const Effect unused = Effect::calling([&calls] {
        ++calls;
        return Note{"made"};
    });
    EXPECT_EQ(calls, 1);

    // The counter stands at 1 from the first effect, so this call makes it 2. Both subscribers
    // then receive the stored "call 2"; calling the function per subscription would give "call 3"
    // and more.
    const Effect effect = Effect::calling([&calls] { return Note{"call " + std::to_string(++calls)}; });
    std::vector<unaflow::Cancellable> handles;
    const auto first = subscribe(effect, handles);
    const auto second = subscribe(effect, handles);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(first->actions, std::vector<AnyAction>{Note{"call 2"}});
    EXPECT_EQ(second->actions, std::vector<AnyAction>{Note{"call 2"}});
    EXPECT_TRUE(first->finished && second->finished);

    const auto single = subscribe(Effect::action(Note{"once"}), handles);
    EXPECT_EQ(single->actions, std::vector<AnyAction>{Note{"once"}});
    EXPECT_TRUE(single->finished);
}

// Adds nothing to the base; it only gives the store a concrete type to attach.
class ConstructedEffectMiddleware : public unaflow::BaseMiddleware<State> {
public:
    using BaseMiddleware::BaseMiddleware;
};

TEST(EffectConstructors, TheMiddlewareDispatchesWithThePositionTheEffectWasMadeWith) {
    unaflow::XCTestStore<State> test;
    const auto middleware = test.attach<ConstructedEffectMiddleware>("EffectMiddleware");
    const SourcePos made("PluginEffects.cpp", "makeLoad", 12);
    // The effect is started on the middleware's own queue. The block may capture locals by
    // reference because sync returns only after it has run.
    middleware->queue()->sync([&] {
        // The effect and the execute call carry different positions, so the checks can tell which
        // one reached the store.
        middleware->execute(Effect::actions(emitting<int>({1}, true), flow, [](int value) { return Increment{value}; }, made),
                            flow, {}, SourcePos("Caller.cpp", "start", 99));
    });
    // Lets the queued dispatches reach the store; the reduced actions are complete only
    // afterwards.
    test.runUntilIdle();
    const auto reduced = test.reducedActions();
    // One value and one failure give an increment and an error, and the error carries the effect's
    // position as well.
    ASSERT_EQ(reduced.size(), 2u);
    EXPECT_EQ(reduced[0].position, made);
    EXPECT_EQ(reduced[1].position, made);
    EXPECT_TRUE(reduced[1].value.is<unaflow::Actions::Error>());
}

}  // namespace
