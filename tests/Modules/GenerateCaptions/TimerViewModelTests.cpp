/*
 * Drives TimerViewModel with ticks made by hand, so no test waits for real time, and checks how
 * the elapsed seconds are written as text. The model owns its tick source, while the counts live
 * in a ManualTicks outside it and can be read after the model is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Modules/GenerateCaptions/TimerViewModel.h"

namespace tessaloom {
namespace {

// Ticks by hand and counts how often it was started and stopped.
struct ManualTicks {
    std::function<void()> onTick;
    int starts = 0;
    int stops = 0;
    bool running = false;

    void tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Ticks are dropped unless the source is started, as nobody would receive them.
            if (running && onTick) onTick();
        }
    }
};

class ManualTickSource : public TickSource {
public:
    explicit ManualTickSource(ManualTicks& ticks) : ticks_(ticks) {}
    void start(std::function<void()> onTick) override {
        ++ticks_.starts;
        ticks_.running = true;
        ticks_.onTick = std::move(onTick);
    }
    void stop() override {
        ++ticks_.stops;
        ticks_.running = false;
        // Lets go of the callback, so nothing that refers to the model is kept after a stop.
        ticks_.onTick = nullptr;
    }

private:
    // Not owned: the ManualTicks must be declared before the model so that it outlives it.
    ManualTicks& ticks_;
};

TEST(ElapsedTimeTextTest, HoursMinutesAndSecondsOfTheCountedTicks) {
    // Each tick counts one second. The last row, 360'000 / 3600, gives 100 hours: the hours grow a
    // third digit and do not wrap.
    const struct {
        int ticks;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {60, "00:01:00"}, {3599, "00:59:59"},
                 {3600, "01:00:00"}, {360'000, "100:00:00"}};
    for (const auto& c : cases) {
        ManualTicks ticks;
        TimerViewModel model(std::make_unique<ManualTickSource>(ticks));
        model.startTimer();
        ticks.tick(c.ticks);
        EXPECT_EQ(elapsedTimeText(model.timeElapsed()), c.text) << c.ticks;
    }
}

// 61.99 is cut to 61 seconds, not rounded to 62; negative values and NaN give zero.
TEST(ElapsedTimeTextTest, FractionsTruncateAndNonsenseReadsAsZero) {
    EXPECT_EQ(elapsedTimeText(61.99), "00:01:01");
    EXPECT_EQ(elapsedTimeText(-5), "00:00:00");
    EXPECT_EQ(elapsedTimeText(std::nan("")), "00:00:00");
    EXPECT_EQ(elapsedTimeLine(3661), "Elapsed time: 01:01:01");
}

TEST(TimerViewModelTest, StartingTwiceRunsOneTimer) {
    ManualTicks ticks;
    TimerViewModel model(std::make_unique<ManualTickSource>(ticks));
    int changes = 0;
    model.setOnChange([&changes] { ++changes; });
    model.startTimer();
    model.startTimer();
    ticks.tick(3);
    // A second start would also replace the callback, so the start count is checked besides the
    // elapsed time.
    EXPECT_EQ(ticks.starts, 1);
    EXPECT_EQ(model.timeElapsed(), 3.0);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(model.timerActive());
}

TEST(TimerViewModelTest, StopKeepsTheCountAndTheNextStartContinuesFromIt) {
    ManualTicks ticks;
    TimerViewModel model(std::make_unique<ManualTickSource>(ticks));
    model.startTimer();
    ticks.tick(5);
    model.stopTimer();
    EXPECT_FALSE(model.timerActive());
    // These 10 ticks are lost, so the later 2 bring the count from 5 to 7.
    ticks.tick(10);  // nothing is listening
    EXPECT_EQ(model.timeElapsed(), 5.0);
    model.startTimer();
    ticks.tick(2);
    EXPECT_EQ(model.timeElapsed(), 7.0);
    EXPECT_EQ(ticks.starts, 2);
}

TEST(TimerViewModelTest, DestructionStopsTheTicks) {
    ManualTicks ticks;
    {
        // The inner scope destroys the model with its timer still running.
        TimerViewModel model(std::make_unique<ManualTickSource>(ticks));
        model.startTimer();
    }
    EXPECT_EQ(ticks.stops, 1);
    EXPECT_FALSE(ticks.running);
}

}  // namespace
}  // namespace tessaloom
