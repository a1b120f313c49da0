/*
 * Drives the delaying and filtering effects with a hand-fed stream and a manual clock, so each
 * wait is checked to the millisecond without sleeping. Actions enter through the stream, pass the
 * effect under test and land in the record that collect returns. Sends alone move nothing through
 * a delay; the clock has to be advanced before the checks. The last test leaves streams aside and
 * checks how seconds are converted to clock ticks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "Unaflow/middleware/Delay.h"
#include "Unaflow/middleware/Filter.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/EffectFixtures.h"

namespace {

using namespace effecttest;
using namespace std::chrono_literals;
using unaflow::AnyAction;

struct DelayAndFilterTest : ::testing::Test {
    unaflow::XCTestStore<State> test;  // gives a queue on a manual clock
    // Made from the store above it, so the store has to stay declared first.
    std::shared_ptr<unaflow::DispatchQueue> queue = test.makeSerialQueue("Effects");
    ManualStream stream;
    unaflow::Cancellable handle;
};

TEST_F(DelayAndFilterTest, HoldsEachActionAndTheEndForTheFractionalDelay) {
    const unaflow::Effects::Delay delayed(stream.publisher(), 1.5, queue);
    const auto received = collect(delayed.upstream, handle);
    stream.send(Note{"a"});
    test.advance(1s);
    EXPECT_TRUE(received->actions.empty());
    stream.send(Note{"b"});
    stream.finish();
    // The clock now stands at 1.5 s: a, sent at 0 s, is due, while b and the end, both sent at 1
    // s, are due at 2.5 s.
    test.advance(500ms);
    EXPECT_EQ(received->actions, std::vector<AnyAction>{Note{"a"}});
    EXPECT_FALSE(received->finished);
    test.advance(1s);
    EXPECT_EQ(received->actions, (std::vector<AnyAction>{Note{"a"}, Note{"b"}}));
    EXPECT_TRUE(received->finished);
}

TEST_F(DelayAndFilterTest, FilterDropsRejectedActionsAndOtherTypesButPassesTheEnd) {
    const unaflow::Effects::Filter<Increment> evens(stream.publisher(), [](const Increment& increment) { return increment.by % 2 == 0; });
    const auto received = collect(evens.upstream, handle);
    stream.send(Increment{1});
    stream.send(Increment{2});
    stream.send(Note{"another type"});
    stream.finish();
    EXPECT_EQ(received->actions, std::vector<AnyAction>{Increment{2}});
    EXPECT_TRUE(received->finished);

    ManualStream other;
    unaflow::Cancellable otherHandle;
    // The value 2 would pass the even filter above, so an empty result here comes from the
    // predicate alone.
    const auto none = collect(unaflow::filterAction<Increment>(other.publisher(), [](const Increment&) { return false; }).upstream,
                              otherHandle);
    other.send(Increment{2});
    other.finish();
    EXPECT_TRUE(none->actions.empty());
    EXPECT_TRUE(none->finished);
}

TEST_F(DelayAndFilterTest, FilterThenDelayKeepsTheMatchesAndDelaysEachOnce) {
    const auto chained = unaflow::delay(
        unaflow::filterAction<Increment>(stream.publisher(), [](const Increment& increment) { return increment.by > 1; }), 2.0,
        queue);
    const auto received = collect(chained.upstream, handle);
    stream.send(Increment{1});
    stream.send(Increment{5});
    // Increment 5 was sent at 0 s and is due at 2 s. Stopping 1 ms short shows that it is not
    // released early.
    test.advance(1999ms);
    EXPECT_TRUE(received->actions.empty());
    test.advance(1ms);
    EXPECT_EQ(received->actions, std::vector<AnyAction>{Increment{5}});
    // A delay applied twice, or a repeated delivery, would show up as a second action in this long
    // stretch.
    test.advance(10s);
    EXPECT_EQ(received->actions.size(), 1u);
}

TEST_F(DelayAndFilterTest, MakingStartsNothingAndEachSubscriptionStartsTheWrappedEffectOnce) {
    const unaflow::Effects::Delay delayed(unaflow::Effects::Filter<Note>(stream.publisher(), [](const Note&) { return true; }), 0.5, queue);
    EXPECT_EQ(stream.subscriptions(), 0);
    unaflow::Cancellable second;
    collect(delayed.upstream, handle);
    // A second handle is needed because collect assigns to the one it is given, which would
    // replace the first subscription.
    collect(delayed.upstream, second);
    EXPECT_EQ(stream.subscriptions(), 2);
}

TEST(DelayInterval, SecondsBecomeClockTicksAndUnusableValuesAreBounded) {
    struct Row {
        double seconds;
        unaflow::Clock::duration expected;
    };
    // Fractions below a millisecond survive, as 0.0015 s gives 1500 us. Negative values and NaN
    // mean no wait, and infinity is capped, since converting it to an integer count would be
    // undefined.
    const std::vector<Row> rows = {
        {1.5, 1500ms},
        {0.0015, 1500us},
        {0.0, 0ns},
        {-2.0, 0ns},
        {std::nan(""), 0ns},
        {std::numeric_limits<double>::infinity(), std::chrono::seconds(1'000'000'000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(unaflow::detail::delayInterval(row.seconds), row.expected);
    }
}

}  // namespace
