/*
 * Checks how several publishers are combined into one array made of the first value of each. The
 * table of cases drives two manual sources step by step and compares the recorded events, along
 * with how often the first source was cancelled. The remaining tests cover lists of other sizes,
 * sources that deliver while they are being subscribed to, repeated subscription and cancelling
 * from outside. In the recordings a value appears as "v:", a normal end as "finished" and a
 * failure as "failed:".
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UnaflowCore/runtime/ZipMany.h"
#include "unaflow/RuntimeTestSupport.h"

using runtimetest::ManualSource;
using runtimetest::Recorder;
using Ints = unaflow::Publisher<int, std::string>;
using Events = std::vector<std::string>;

namespace {

// Two hand-driven upstreams A and B, and the steps a case takes on them.
struct Upstreams {
    ManualSource<int, std::string> a;
    ManualSource<int, std::string> b;
};

// One row of the table. The steps run after subscribing, and the expected events are the full
// recording, so an extra event fails the case as well.
struct ZipCase {
    const char* name;
    std::function<void(Upstreams&)> steps;
    Events expected;
    int cancelsOfA;  // the zip lets go of its upstreams once it has ended
};

class ZipManyCases : public ::testing::TestWithParam<ZipCase> {};

TEST_P(ZipManyCases, DeliversTheFirstValueOfEachUpstream) {
    const auto& c = GetParam();
    Upstreams upstreams;
    Recorder recorder;
    auto handle = recorder.subscribe(unaflow::zipMany(std::vector<Ints>{upstreams.a.publisher(), upstreams.b.publisher()}));
    // The sources send when told to, so the subscription has to be in place before the first step.
    c.steps(upstreams);
    EXPECT_EQ(recorder.events(), c.expected);
    // The count is 1 in the cases where the zip ended, even where A had already finished by
    // itself, and 0 while the zip is still waiting.
    EXPECT_EQ(upstreams.a.cancels(), c.cancelsOfA);
}

// The lambda at the end turns the case name into part of the test name, so names must be unique
// and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ZipMany, ZipManyCases,
    ::testing::Values(
        ZipCase{"laterValuesAreNotUsed",
                [](Upstreams& u) {
                    u.a.send(1);
                    // A's place is already taken by 1, so 2 is dropped. B's 10 then completes
                    // [1,10] and ends the zip, and 11 comes too late.
                    u.a.send(2);
                    u.b.send(10);
                    u.b.send(11);
                },
                {"v:[1,10]", "finished"}, 1},
        ZipCase{"failureBeforeTheArrayFailsAtOnce",
                [](Upstreams& u) {
                    // B has given no value when it fails, so the array can no longer be completed
                    // and the zip does not wait for A.
                    u.b.fail("B broke");
                    u.a.send(1);
                },
                {"failed:B broke"}, 1},
        ZipCase{"finishingWithoutAValueFinishesEmpty",
                [](Upstreams& u) {
                    u.b.send(10);
                    // A ends without having filled its place, so no array is possible. The 10 from
                    // B is discarded and the zip finishes without a value.
                    u.a.finish();
                },
                {"finished"}, 1},
        ZipCase{"finishingAfterAValueKeepsWaiting",
                [](Upstreams& u) {
                    u.a.send(1);
                    // A's 1 is already stored, so its end does no harm and the zip goes on waiting
                    // for B.
                    u.a.finish();
                    u.b.send(10);
                },
                {"v:[1,10]", "finished"}, 1},
        ZipCase{"failureAfterTheArrayIsIgnored",
                [](Upstreams& u) {
                    u.a.send(1);
                    u.b.send(10);
                    u.a.fail("late");
                },
                {"v:[1,10]", "finished"}, 1},
        ZipCase{"nothingYet", [](Upstreams& u) { u.a.send(1); }, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipMany, AnEmptyListGivesOneEmptyArray) {
    // There is nothing to wait for, so the array is complete on subscribing: one empty value, then
    // the end.
    Recorder recorder;
    auto handle = recorder.subscribe(unaflow::zipMany(std::vector<Ints>{}));
    EXPECT_EQ(recorder.events(), (Events{"v:[]", "finished"}));
}

TEST(ZipMany, OneUpstreamGivesItsFirstValueOnly) {
    Recorder recorder;
    // This source sends everything during the subscribe call, before it has returned its
    // Cancellable. The zip ends at the first value, so it has to ignore 2, 3 and the completion
    // while it is still subscribing.
    auto handle = recorder.subscribe(unaflow::zipMany(std::vector<Ints>{Ints::create([](auto sink) {
        for (int v : {1, 2, 3}) sink->receive(v);
        sink->receiveCompletion(std::nullopt);
        return unaflow::Cancellable();
    })}));
    EXPECT_EQ(recorder.events(), (Events{"v:[1]", "finished"}));
}

TEST(ZipMany, AnUpstreamThatEndsTheZipWhileSubscribingStopsTheRest) {
    ManualSource<int, std::string> later;
    Recorder recorder;
    // The first upstream fails during its own subscription. The zip has then ended before it
    // reaches the second one, which must not be started for nothing.
    auto handle = recorder.subscribe(unaflow::zipMany(std::vector<Ints>{Ints::fail("first"), later.publisher()}));
    EXPECT_EQ(recorder.events(), Events{"failed:first"});
    EXPECT_EQ(later.subscriptions(), 0);
}

TEST(ZipMany, SubscribesToEveryUpstreamAnewPerSubscriber) {
    Upstreams upstreams;
    // The zip publisher itself holds no running subscription. Two subscribers therefore start each
    // source twice instead of sharing one run.
    auto zip = unaflow::zipMany(std::vector<Ints>{upstreams.a.publisher(), upstreams.b.publisher()});
    Recorder first;
    Recorder second;
    auto a = first.subscribe(zip);
    auto b = second.subscribe(zip);
    EXPECT_EQ(upstreams.a.subscriptions(), 2);
    EXPECT_EQ(upstreams.b.subscriptions(), 2);
}

TEST(ZipMany, CancellingTheZipCancelsItsUpstreams) {
    Upstreams upstreams;
    Recorder recorder;
    auto handle = recorder.subscribe(unaflow::zipMany(std::vector<Ints>{upstreams.a.publisher(), upstreams.b.publisher()}));
    // Leaves the array half filled. The 2 sent after cancelling would otherwise complete [1,2], so
    // the empty recording shows that the cancel took effect.
    upstreams.a.send(1);
    handle.cancel();
    upstreams.b.send(2);
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_EQ(upstreams.a.cancels(), 1);
    EXPECT_EQ(upstreams.b.cancels(), 1);
}

}  // namespace
