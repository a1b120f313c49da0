#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Unaflow/persistence/Debouncer.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/Timer.h"

namespace {

using namespace std::chrono_literals;

class DebouncerTest : public ::testing::Test {
protected:
    std::shared_ptr<unaflow::ManualClock> clock = std::make_shared<unaflow::ManualClock>();
    std::shared_ptr<unaflow::ManualExecutor> pool = std::make_shared<unaflow::ManualExecutor>();
    std::shared_ptr<unaflow::DispatchQueue> queue =
        unaflow::DispatchQueue::serial("debouncer", pool, unaflow::Timer::create(clock));

    // "<value>@<milliseconds since start>" for each delivery.
    std::vector<std::string> deliveries;

    std::shared_ptr<unaflow::Debouncer<std::string>> make(double interval) {
        auto debouncer = std::make_shared<unaflow::Debouncer<std::string>>(queue, interval);
        debouncer->addCallback([this](const std::string& value) {
            const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(clock->now().time_since_epoch());
            deliveries.push_back(value + "@" + std::to_string(at.count()));
        });
        return debouncer;
    }
    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        pool->drain();
    }
};

TEST_F(DebouncerTest, DeliversOnlyTheLastValueOfABurstOnceTheIntervalAfterIt) {
    auto debouncer = make(1.0);
    debouncer->receive("a");
    advance(100ms);
    debouncer->receive("b");
    advance(999ms);
    EXPECT_TRUE(deliveries.empty());
    advance(1ms);
    EXPECT_EQ(deliveries, (std::vector<std::string>{"b@1100"}));

    // Kept, but not delivered again.
    advance(10s);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(DebouncerTest, CallsEveryCallbackInTheOrderAdded) {
    auto debouncer = make(0.5);
    debouncer->addCallback([this](const std::string& value) { deliveries.push_back("second:" + value); });
    debouncer->receive("x");
    advance(500ms);
    EXPECT_EQ(deliveries, (std::vector<std::string>{"x@500", "second:x"}));
}

// The due check reads the same clock as the schedule: with no time passing at all, an interval of 0
// still delivers (a wall-clock check would find "not yet" and lose the value for good).
TEST_F(DebouncerTest, AnIntervalOfZeroDeliversWithoutAnyTimePassing) {
    auto debouncer = make(0);
    debouncer->receive("now");
    advance(0ms);  // a manual clock fires what is due only when told to
    EXPECT_EQ(deliveries, (std::vector<std::string>{"now@0"}));
}

TEST_F(DebouncerTest, AReleasedDebouncerDeliversNothing) {
    auto debouncer = make(1.0);
    debouncer->receive("lost");
    debouncer.reset();
    advance(2s);
    EXPECT_TRUE(deliveries.empty());
}

}  // namespace
