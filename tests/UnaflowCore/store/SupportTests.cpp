/*
 * Tests three helpers that need no store. Scope tells whether two states differ in the slices it
 * was given, ProcessInfo keeps a test-run flag that can be overridden, and fatal writes a message
 * and ends the process.
 */
#include <gtest/gtest.h>

#include <string>

#include "UnaflowCore/errors/Fatal.h"
#include "UnaflowCore/store/ProcessInfo.h"
#include "UnaflowCore/store/Scope.h"
#include "unaflow/StoreFixtures.h"

namespace {

using storetest::State;

TEST(Scope, ChangesOnlyWhenOneOfItsSlicesDiffers) {
    State before;
    State renamed = before;
    renamed.catalogForm.name = "x";
    State counted = before;
    counted.counter.count = 1;

    const auto counter = unaflow::Scope<State>::of(&State::counter);
    EXPECT_FALSE(counter.changed(before, renamed));
    EXPECT_TRUE(counter.changed(before, counted));

    // With two slices, a difference in either one is enough.
    const auto joined = unaflow::Scope<State>::of(&State::counter).slice(
        [](const State& state) -> const std::string& { return state.catalogForm.name; });
    EXPECT_TRUE(joined.changed(before, renamed));
    EXPECT_TRUE(joined.changed(before, counted));

    EXPECT_TRUE(unaflow::Scope<State>::none().isNone());
    EXPECT_FALSE(unaflow::Scope<State>::none().changed(before, counted));
    EXPECT_TRUE(unaflow::Scope<State>::whole().changed(before, renamed));
    // Both are separate default states, so the whole scope has to compare by value and not by
    // identity.
    EXPECT_FALSE(unaflow::Scope<State>::whole().changed(before, State{}));
}

TEST(Scope, CopiesAreIndependentWhenExtended) {
    const auto base = unaflow::Scope<State>::of(&State::counter);
    auto extended = base;
    // This extends the copy in place. If copies shared their slices, base would report the rename
    // too.
    extended.member(&State::catalogForm);
    State renamed;
    renamed.catalogForm.name = "x";
    EXPECT_FALSE(base.changed(State{}, renamed));
    EXPECT_TRUE(extended.changed(State{}, renamed));
}

TEST(ProcessInfo, TestRunFlagCanBeOverridden) {
    // The flag outlasts this test, so its first value is kept and put back at the end.
    const bool original = unaflow::ProcessInfo::xcTest();
    unaflow::ProcessInfo::setXcTestForTesting(false);
    EXPECT_FALSE(unaflow::ProcessInfo::xcTest());
    unaflow::ProcessInfo::setXcTestForTesting(true);
    EXPECT_TRUE(unaflow::ProcessInfo::xcTest());
    unaflow::ProcessInfo::setXcTestForTesting(original);
}

TEST(FatalDeathTest, WritesTheMessageAndStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(unaflow::fatal("use init(flowId:) instead"), "Fatal error: use init\\(flowId:\\) instead");
}

}  // namespace
