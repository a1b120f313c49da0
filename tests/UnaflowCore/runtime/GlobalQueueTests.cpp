/*
 * Checks that the process-wide queue is one shared concurrent queue, and that a scope can replace
 * its pool and timer and then restore both. With a manual pool and clock swapped in, the test
 * itself decides when blocks run and when time passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "UnaflowCore/runtime/GlobalQueue.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/Timer.h"

namespace {

using namespace std::chrono_literals;

TEST(GlobalQueue, IsOneConcurrentQueueOnTheProcessPool) {
    auto queue = unaflow::globalQueue();
    EXPECT_EQ(queue->label(), "unaflow.global");
    EXPECT_FALSE(queue->isSerial());
    EXPECT_EQ(unaflow::globalQueue(), queue);
    EXPECT_EQ(queue->sync([] { return 7; }), 7);
}

TEST(GlobalQueue, AScopeSwapsPoolAndTimerAndPutsThemBack) {
    auto original = unaflow::globalQueue();
    auto originalPool = unaflow::globalPool();
    auto clock = std::make_shared<unaflow::ManualClock>();
    auto pool = std::make_shared<unaflow::ManualExecutor>();
    {
        unaflow::ScopedGlobalQueue scope(pool, unaflow::Timer::create(clock));
        EXPECT_EQ(unaflow::globalPool(), pool);
        int ran = 0;
        unaflow::globalQueue()->async([&] { ++ran; });
        unaflow::globalQueue()->asyncAfter(1s, [&] { ran += 10; });
        // Only the immediate block is ready here, so ran becomes 1. The delayed one needs the
        // clock to move a second, and the next drain then takes ran to 11.
        EXPECT_EQ(pool->drain(), 1u);
        clock->advance(1s);
        pool->drain();
        EXPECT_EQ(ran, 11);
    }
    EXPECT_EQ(unaflow::globalQueue(), original);
    EXPECT_EQ(unaflow::globalPool(), originalPool);
}

}  // namespace
