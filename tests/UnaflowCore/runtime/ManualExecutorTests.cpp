/*
 * Pins down how the hand-driven executor orders and runs its blocks. Posting only queues a block;
 * drain or runOne then executes it before returning. Delayed blocks are counted apart until the
 * manual clock reaches their time, then they join the pending ones and still need a drain. A block
 * that throws is reported through the uncaught error handler and does not end the drain.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "unaflow/RuntimeTestSupport.h"

using namespace std::chrono_literals;
using unaflow::ManualClock;
using unaflow::ManualExecutor;

TEST(ManualExecutor, DrainRunsNestedPostsAfterTheBlocksBeforeThem) {
    ManualExecutor main;
    std::vector<std::string> order;
    main.post([&] {
        order.push_back("first");
        main.post([&] { order.push_back("nested"); });
        EXPECT_EQ(main.drain(), 0u);  // re-entrant drain: the outer one carries on
    });
    main.post([&] { order.push_back("second"); });
    EXPECT_TRUE(order.empty()) << "post never runs the block inline";

    // The count includes blocks posted while draining: two were queued at the start, and nested
    // makes it 3.
    EXPECT_EQ(main.drain(), 3u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "nested"}));
    EXPECT_EQ(main.pendingCount(), 0u);
}

TEST(ManualExecutor, RunOneRunsTheOldestBlockOnly) {
    ManualExecutor main;
    std::vector<int> order;
    main.post([&] { order.push_back(1); });
    main.post([&] { order.push_back(2); });
    EXPECT_TRUE(main.runOne());
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(main.pendingCount(), 1u);
    EXPECT_TRUE(main.runOne());
    EXPECT_FALSE(main.runOne());
}

TEST(ManualExecutor, IsCurrentWhileItsBlocksRun) {
    ManualExecutor main;
    bool inside = false;
    main.post([&] { inside = main.isCurrent(); });
    EXPECT_FALSE(main.isCurrent());
    main.drain();
    EXPECT_TRUE(inside);
    EXPECT_FALSE(main.isCurrent());
}

TEST(ManualExecutor, DelayedBlocksWaitForTheClock) {
    auto clock = std::make_shared<ManualClock>();
    ManualExecutor main(clock);
    std::vector<std::string> order;
    main.postAfter(2s, [&] { order.push_back("late"); });
    main.postAfter(1s, [&] { order.push_back("early"); });
    main.post([&] { order.push_back("now"); });
    EXPECT_EQ(main.drain(), 1u);
    EXPECT_EQ(main.delayedCount(), 2u);
    clock->advance(1s);
    // Advancing the clock only moves the one-second block from delayed to pending; nothing runs
    // until the next drain.
    EXPECT_EQ(main.pendingCount(), 1u);
    main.drain();
    clock->advance(1s);
    main.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"now", "early", "late"}));
    EXPECT_EQ(main.delayedCount(), 0u);
}

TEST(ManualExecutor, AThrowingBlockIsReportedAndTheDrainGoesOn) {
    // Has to exist before the drain, because it collects reports only between its construction and
    // its destruction.
    runtimetest::UncaughtErrors errors;
    ManualExecutor main;
    bool ranAfter = false;
    main.post([] { throw std::runtime_error("broken block"); });
    main.post([&] { ranAfter = true; });
    // The throwing block counts as run, hence 2 and not 1.
    EXPECT_EQ(main.drain(), 2u);
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(errors.reports(), (std::vector<std::string>{"main executor: broken block"}));
}
