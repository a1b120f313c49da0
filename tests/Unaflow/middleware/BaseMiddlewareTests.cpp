/*
 * Starts, cancels and releases effects on a middleware attached to a test store, then reads the
 * outcome from the store's board and its list of reduced actions. execute() or run() claims an
 * identifier at once on the middleware's queue, but the subscription and the delivery of each
 * action are later blocks, so tests call runUntilIdle() between steps. cancel() works the other
 * way: its DidCancelEffect is reduced before it returns. Each reduced action also carries a source
 * position, which tells whether the effect or the call supplied it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/Effect.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/EffectFixtures.h"

namespace {

using namespace effecttest;
using unaflow::AnyAction;
using unaflow::AnyHashable;
using unaflow::SourcePos;

enum class Load { catalog, library };

// Adds nothing but the inherited constructors, so the tests see the base class's own behaviour.
class EffectMiddleware : public unaflow::BaseMiddleware<State> {
public:
    using BaseMiddleware::BaseMiddleware;
};

// A feature's effect record: builds its stream from its fields, carries no position of its own.
struct LoadEffect {
    ManualStream stream;
    unaflow::EffectStream upstream() const { return stream.publisher(); }
};

// A value that presents itself as an effect.
struct Erasable {
    ManualStream stream;
    // Empty on purpose: if execute() took this stream instead of erasedEffect(), no action would
    // arrive and the test for this type would fail.
    unaflow::Publisher<int, std::exception_ptr> upstream() const { return unaflow::Publisher<int, std::exception_ptr>::empty(); }
    unaflow::EffectStream erasedEffect() const { return stream.publisher(); }
};

// Effects are started and cancelled from blocks on the middleware's queue, as reduce() does.
template <class M, class F>
auto onQueue(const std::shared_ptr<M>& middleware, F&& work) {
    // sync() returns only after the block has run and passes on its result, so blocks may capture
    // a test's locals by reference and answer values such as cancel()'s bool.
    return middleware->queue()->sync(std::forward<F>(work));
}

struct BaseMiddlewareTest : ::testing::Test {
    // Must come before middleware, which is created by attaching to it and is destroyed first.
    unaflow::XCTestStore<State> test;
    std::shared_ptr<EffectMiddleware> middleware = test.attach<EffectMiddleware>("EffectMiddleware");
    // A recognisable position for the call, so it can be told apart from one that an effect brings
    // along.
    const SourcePos here{"FeatureMiddleware.cpp", "reduce", 42};

    const Board& board() const { return test.state()->board; }
    // Positions in the order the store reduced the actions, which covers everything since the list
    // was last cleared.
    std::vector<SourcePos> positions() const {
        std::vector<SourcePos> found;
        for (const auto& logged : test.reducedActions()) found.push_back(logged.position);
        return found;
    }
};

TEST_F(BaseMiddlewareTest, SecondStartUnderAnEqualIdentifierIsIgnored) {
    struct Row {
        const char* name;
        AnyHashable first;
        AnyHashable second;
        bool secondRuns;
    };
    // Identifiers are equal only if both type and value agree: two strings "X" collide, but a flow
    // id holding "X" and the string "X" are two identifiers and both effects run.
    const std::vector<Row> rows = {
        {"same enumeration case", Load::catalog, Load::catalog, false},
        {"other enumeration case", Load::catalog, Load::library, true},
        {"equal texts", std::string("X"), std::string("X"), false},
        {"flow id against its text", Flows::Id{"X"}, std::string("X"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A store per row, so that an identifier claimed in one row cannot block a start in the
        // next.
        unaflow::XCTestStore<State> store;
        const auto runner = store.attach<EffectMiddleware>("EffectMiddleware");
        ManualStream first;
        ManualStream second;
        // Both starts share one block, so the second comes before the first has subscribed. The
        // identifier must therefore be taken by execute() itself and not by the later
        // subscription.
        onQueue(runner, [&] {
            runner->execute(first.publisher(), row.first);
            runner->execute(second.publisher(), row.second);
        });
        store.runUntilIdle();
        first.send(Note{"first"});
        second.send(Note{"second"});
        store.runUntilIdle();

        // Counting subscriptions shows that a refused effect is never subscribed to, which the
        // missing note alone would not prove.
        EXPECT_EQ(second.subscriptions(), row.secondRuns ? 1 : 0);
        const std::vector<std::string> expected =
            row.secondRuns ? std::vector<std::string>{"first", "second"} : std::vector<std::string>{"first"};
        EXPECT_EQ(store.state()->board.notes, expected);
    }
}

TEST_F(BaseMiddlewareTest, ActionsArriveInOrderWithTheEffectsOwnPositionElseTheCalls) {
    // An Effect carries the position of whoever made it; a feature record does not.
    const unaflow::Effect own(unaflow::EffectStream::create([](auto sink) {
                                  // The whole effect, two actions and its end, runs before the
                                  // subscription has returned its handle. The entry must still be
                                  // cleared, which the isRunning() check below confirms.
                                  sink->receive(Note{"a"});
                                  sink->receive(Note{"b"});
                                  sink->receiveCompletion(std::nullopt);
                                  return unaflow::Cancellable();
                              }),
                              SourcePos("CatalogEffects.cpp", "load", 7));
    // The empty mapping leaves actions as they are. The position here is passed too, but the
    // effect's own one must win.
    onQueue(middleware, [&] { middleware->execute(own, Load::catalog, {}, here); });
    test.runUntilIdle();
    EXPECT_EQ(board().notes, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(positions(), (std::vector<SourcePos>(2, SourcePos("CatalogEffects.cpp", "load", 7))));
    EXPECT_EQ(test.reducedActions().size(), 2u);  // the end dispatches nothing
    EXPECT_FALSE(middleware->isRunning(Load::catalog));

    // The identifier is free again at once; a record without a position gets the call's.
    test.clearReducedActions();
    LoadEffect record;
    onQueue(middleware, [&] {
        // The mapping turns "c" into "c!" before the store sees it; a "?" would show that it was
        // given something other than a Note.
        middleware->execute(record, Load::catalog, [](const AnyAction& action) -> AnyAction {
            const auto* note = action.as<Note>();
            return Note{note ? note->text + "!" : "?"};
        }, here);
    });
    test.runUntilIdle();
    record.stream.send(Note{"c"});
    test.runUntilIdle();
    EXPECT_EQ(board().notes.back(), "c!");
    EXPECT_EQ(positions(), std::vector<SourcePos>{here});
    // This stream has not ended, so unlike the first effect it keeps its identifier.
    EXPECT_TRUE(middleware->isRunning(Load::catalog));
}

TEST_F(BaseMiddlewareTest, CancelReportsOnceBeforeReturningAndStopsTheEffect) {
    ManualStream stream;
    onQueue(middleware, [&] { middleware->execute(stream.publisher(), Load::catalog, {}, here); });
    test.runUntilIdle();
    // Delivered before the cancel, so count is 1; the same action sent afterwards must not raise
    // it.
    stream.send(Increment{1});
    test.runUntilIdle();

    onQueue(middleware, [&] {
        EXPECT_TRUE(middleware->cancel(Load::catalog));
        // Dispatched on this thread before cancel returned (the store reduces synchronously).
        EXPECT_EQ(board().cancels, 1);
        EXPECT_EQ(stream.cancels(), 1);
        // The first cancel removed the entry, so repeating it answers false, just as for an
        // identifier that was never started. Neither may report again.
        EXPECT_FALSE(middleware->cancel(Load::catalog));
        EXPECT_FALSE(middleware->cancel(Load::library));
    });

    stream.send(Increment{1});
    // An end after the cancel must not produce a second report.
    stream.finish();
    test.runUntilIdle();
    EXPECT_EQ(board().count, 1);
    EXPECT_EQ(board().cancels, 1);
    EXPECT_EQ(test.reduced<unaflow::Actions::DidCancelEffect>(), std::vector{unaflow::Actions::DidCancelEffect(Load::catalog)});
    // cancel() is given no position, so the report carries the one from the execute() call.
    EXPECT_EQ(positions().back(), here);
}

TEST_F(BaseMiddlewareTest, CancelBeforeTheSubscriptionRanNeverSubscribes) {
    ManualStream stream;
    onQueue(middleware, [&] {
        // The subscription waits behind this block, so the cancel below reaches an entry that is
        // tracked but not yet subscribed. It still answers true and is reported.
        middleware->execute(stream.publisher(), Load::catalog);
        EXPECT_TRUE(middleware->cancel(Load::catalog));
    });
    test.runUntilIdle();
    EXPECT_EQ(stream.subscriptions(), 0);
    EXPECT_EQ(board().cancels, 1);
}

TEST_F(BaseMiddlewareTest, CancelAllReportsEachRunningEffectAndEmptiesTheTable) {
    // With nothing running there is nothing to report.
    onQueue(middleware, [&] { middleware->cancelAll(); });
    EXPECT_EQ(board().cancels, 0);

    ManualStream streams[3];
    // Identifiers of different types share the table.
    const AnyHashable ids[3] = {Load::catalog, Load::library, Flows::Id{"SearchFlow"}};
    onQueue(middleware, [&] {
        for (int i = 0; i < 3; ++i) middleware->execute(streams[i].publisher(), ids[i]);
    });
    // Lets all three subscribe first; otherwise there would be no subscription for the stream's
    // own cancel count to record.
    test.runUntilIdle();
    onQueue(middleware, [&] { middleware->cancelAll(); });

    // Read before the queues run again, so the three reports must have been dispatched inside
    // cancelAll().
    EXPECT_EQ(board().cancels, 3);
    EXPECT_TRUE(middleware->cancelations().empty());
    test.runUntilIdle();
    const auto reported = test.reduced<unaflow::Actions::DidCancelEffect>();
    for (const AnyHashable& id : ids) {
        // Counts each identifier instead of comparing lists, because the order of the reports is
        // left open.
        EXPECT_EQ(std::count(reported.begin(), reported.end(), unaflow::Actions::DidCancelEffect(id)), 1);
    }
    for (const auto& stream : streams) EXPECT_EQ(stream.cancels(), 1);
}

TEST_F(BaseMiddlewareTest, ReleasingTheMiddlewareCancelsSilently) {
    // Made by hand and not attached to the store, so that this pointer can be the one whose reset
    // releases it.
    auto standalone = std::make_shared<EffectMiddleware>(test.dispatcher(), test.makeSerialQueue("EffectMiddleware"));
    ManualStream running;
    ManualStream notYetSubscribed;
    onQueue(standalone, [&] { standalone->execute(running.publisher(), Load::catalog); });
    test.runUntilIdle();
    // No runUntilIdle() follows, so this effect's subscription block is still queued when the
    // middleware is released.
    onQueue(standalone, [&] { standalone->execute(notYetSubscribed.publisher(), Load::library); });

    standalone.reset();
    // The running stream is cancelled by the release itself, without another queue turn.
    EXPECT_EQ(running.cancels(), 1);
    running.send(Note{"late"});
    test.runUntilIdle();

    EXPECT_EQ(notYetSubscribed.subscriptions(), 0);
    // Covers both the late note and DidCancelEffect: a release reports nothing, unlike cancel().
    EXPECT_TRUE(test.reducedActions().empty());
}

TEST_F(BaseMiddlewareTest, RestartAfterCancelKeepsTheNewEffectTracked) {
    ManualStream old;
    ManualStream renewed;
    onQueue(middleware, [&] { middleware->execute(old.publisher(), Load::catalog); });
    test.runUntilIdle();
    onQueue(middleware, [&] {
        old.send(Note{"queued before the cancel"});  // its delivery block waits behind this one
        ASSERT_TRUE(middleware->cancel(Load::catalog));
        middleware->execute(renewed.publisher(), Load::catalog);
    });
    // An end arriving from the old start finds the identifier in use by the new one, so entries
    // have to be told apart by start and not by identifier alone.
    old.finish();
    test.runUntilIdle();

    // Neither the old effect's action nor its end touched the new entry.
    EXPECT_TRUE(board().notes.empty());
    EXPECT_TRUE(middleware->isRunning(Load::catalog));
    renewed.send(Note{"new"});
    test.runUntilIdle();
    EXPECT_EQ(board().notes, std::vector<std::string>{"new"});
    // Answers true only if the new effect is still tracked; with the cancel of the old one this
    // makes two reports.
    EXPECT_TRUE(onQueue(middleware, [&] { return middleware->cancel(Load::catalog); }));
    EXPECT_EQ(board().cancels, 2);
}

TEST_F(BaseMiddlewareTest, DispatchFilterJudgesEachActionByTheStateAtItsArrival) {
    ManualStream stream;
    std::vector<int> judged;
    onQueue(middleware, [&] {
        middleware->run(
            stream.publisher(), Load::catalog,
            [](const AnyAction& action) -> AnyAction { return Increment{action.as<Increment>()->by * 2}; },
            [&judged](const State& state, const AnyAction& action) {
                // The stream sends nothing but Increment, so the cast result is used without a
                // null check.
                judged.push_back(action.as<Increment>()->by);
                return state.board.count < 3;
            },
            here);
    });
    test.runUntilIdle();
    // All three are queued before any is delivered; each is judged after the ones before it were
    // dispatched: 0 < 3 passes (count 2), 2 < 3 passes (count 4), 4 < 3 is dropped.
    for (int i = 0; i < 3; ++i) stream.send(Increment{1});
    test.runUntilIdle();
    // The filter sees actions as the stream sent them, with 1; the mapping doubles only what is
    // dispatched, hence the two increments by 2 and a count of 4.
    EXPECT_EQ(judged, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(board().count, 4);
    EXPECT_EQ(test.reduced<Increment>(), (std::vector<Increment>{{2}, {2}}));
    EXPECT_EQ(positions(), (std::vector<SourcePos>(2, here)));
}

TEST_F(BaseMiddlewareTest, ErasableValueRunsItsErasedEffectWithTheCallsPositionAndMapping) {
    Erasable value;
    onQueue(middleware, [&] {
        middleware->execute(value, Load::catalog, [](const AnyAction&) -> AnyAction { return Note{"mapped"}; }, here);
    });
    test.runUntilIdle();
    value.stream.send(Note{"raw"});
    test.runUntilIdle();
    EXPECT_EQ(board().notes, std::vector<std::string>{"mapped"});
    EXPECT_EQ(positions(), std::vector<SourcePos>{here});
}

TEST(EraseToEffectable, FailureAfterOneValueGivesTwoActionsThenTheEnd) {
    const auto failing = unaflow::Publisher<int, std::exception_ptr>::create([](auto sink) {
        sink->receive(7);
        // A failure becomes one last action through the second mapping, and the effect then ends
        // normally: 7 gives "7", the error gives "failed: No connection", and finished is true.
        sink->receiveCompletion(std::make_exception_ptr(unaflow::LocalizedError("No connection")));
        return unaflow::Cancellable();
    });
    const auto effect = unaflow::eraseToEffectable(
        failing, [](int value) { return Note{std::to_string(value)}; },
        [](const std::exception_ptr& error) { return Note{"failed: " + unaflow::localizedDescription(error)}; });
    unaflow::Cancellable handle;
    const auto received = collect(effect, handle);
    EXPECT_EQ(received->actions, (std::vector<AnyAction>{Note{"7"}, Note{"failed: No connection"}}));
    EXPECT_TRUE(received->finished);

    // A publisher that cannot fail needs no mapping for errors.
    const auto neverFailing = unaflow::eraseToEffectable(unaflow::Publisher<int, unaflow::Never>::just(3),
                                                         [](int value) { return Increment{value}; });
    unaflow::Cancellable other;
    EXPECT_EQ(collect(neverFailing, other)->actions, std::vector<AnyAction>{Increment{3}});
}

TEST_F(BaseMiddlewareTest, StatusIsAlwaysActive) {
    State busy;
    // Neither a changed state nor an effect under way may alter the status.
    busy.board.count = 99;
    ManualStream stream;
    onQueue(middleware, [&] { middleware->execute(stream.publisher(), Load::catalog); });
    EXPECT_EQ(middleware->status(State{}), unaflow::MiddlewareStatus::active);
    EXPECT_EQ(middleware->status(busy), unaflow::MiddlewareStatus::active);
}

#ifndef NDEBUG
using BaseMiddlewareDeathTest = BaseMiddlewareTest;

TEST_F(BaseMiddlewareDeathTest, StartingOrCancellingOutsideItsQueueStopsADebugBuild) {
    // This style runs the death test in a freshly started process, so threads of the current one
    // cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ManualStream stream;
    // The message names the queue by the label given to attach(), so changing that label breaks
    // this match.
    EXPECT_DEATH(middleware->execute(stream.publisher(), Load::catalog),
                 "BaseMiddleware::execute called outside a block of the middleware's queue \"EffectMiddleware\"");
    EXPECT_DEATH(middleware->run(stream.publisher(), Load::catalog), "BaseMiddleware::run called outside");
    const auto other = test.makeSerialQueue("OtherMiddleware");
    // Being on some serial queue is not enough: this block runs on another middleware's queue and
    // must stop just the same.
    EXPECT_DEATH(other->sync([&] { middleware->cancel(Load::catalog); }), "BaseMiddleware::cancel called outside");
}
#endif

}  // namespace
