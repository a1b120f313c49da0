/*
 * Checks the arithmetic behind the controls without creating a widget: picker heights and
 * separator lines, drag steps, slider fills and values, tick scales and corner sets. Most tests
 * walk a table and use EXPECT with the row's name, so a failing row is identified and the rows
 * after it still run. The tables mix ordinary numbers with the edges, such as empty or reversed
 * ranges, zero widths and NaN.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Code/Common/UIKit/DragStep.h"
#include "Code/Common/UIKit/PickerLayout.h"
#include "Code/Common/UIKit/RectCorner.h"
#include "Code/Common/UIKit/SliderGeometry.h"
#include "Code/Common/UIKit/SteppedScale.h"

namespace tessaloom {
namespace {

// A row is 37 high: 3 rows give 111, and a limit of 5 caps 8 rows at 185. The limit may be
// fractional, so 4.5 gives 166.5 and five rows scroll. A NaN limit gives a list of no height that
// scrolls.
TEST(PickerLayoutTest, ScrollsOnlyBeyondTheWholeRowsOfMaxCount) {
    struct Case {
        const char* name;
        std::size_t count;
        double maxCount;
        PickerLayout open;
    };
    const std::vector<Case> cases = {
        {"3 of 5", 3, 5, {false, 111, -111}},
        {"8 of 5", 8, 5, {true, 185, -185}},
        {"5 of 5", 5, 5, {false, 185, -185}},
        {"5 of 4.5", 5, 4.5, {true, 166.5, -166.5}},
        {"none", 0, 5, {false, 0, 0}},
        {"NaN limit", 2, std::nan(""), {true, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pickerLayout(c.count, c.maxCount, true), c.open) << c.name;
        // Closing changes the bottom padding alone; the height and the scrolling flag stay as they
        // are for the open list.
        PickerLayout closed = c.open;
        closed.bottomPadding = 0;
        EXPECT_EQ(pickerLayout(c.count, c.maxCount, false), closed) << c.name;
    }
}

TEST(PickerLayoutTest, EveryElementEqualToTheLastHidesItsLine) {
    EXPECT_EQ(pickerLineOpacities(std::vector<int>{1, 2, 3}), (std::vector<double>{0.3, 0.3, 0}));
    // Lines are hidden by comparing values and not positions: the first 7 equals the last element,
    // so its line goes as well.
    EXPECT_EQ(pickerLineOpacities(std::vector<int>{7, 1, 7}), (std::vector<double>{0, 0.3, 0}));
    EXPECT_TRUE(pickerLineOpacities(std::vector<int>{}).empty());
}

// Ten points of travel change the value by 1, measured from the last translation: z going from 4
// to 10 is 6 points, so 0.6. Upward is negative on screen and raises y. Remaining travel weighs
// twice as much, so 5 points still to come add 1.
TEST(DragStepTest, AxesReadTheirDirectionAndNothingIsRoundedOrBounded) {
    struct Case {
        const char* name;
        Axis axis;
        DragVector translation, last, remaining;
        double lastValue;
        double expected;
    };
    const std::vector<Case> cases = {
        {"x right", Axis::x, {10, 0}, {0, 0}, {0, 0}, 5, 6},
        {"z right", Axis::z, {10, 7}, {4, 0}, {0, 0}, 0, 0.6},
        {"y up increases", Axis::y, {0, -10}, {0, 0}, {0, 0}, 0, 1},
        {"y down decreases", Axis::y, {3, 10}, {0, 0}, {0, 0}, 0, -1},
        {"x ignores vertical", Axis::x, {0, 50}, {0, 0}, {0, 0}, 2, 2},
        {"no movement", Axis::x, {4, 4}, {4, 4}, {0, 0}, 1.234567, 1.234567},
        {"remaining travel x", Axis::x, {0, 0}, {0, 0}, {5, 0}, 0, 1},
        {"remaining travel y", Axis::y, {0, 0}, {0, 0}, {0, -5}, 0, 1},
        {"unbounded", Axis::all, {1e6, 0}, {0, 0}, {0, 0}, 1e9, 1e9 + 1e5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(dragStep(c.axis, c.translation, c.last, c.remaining, c.lastValue), c.expected) << c.name;
    }
}

TEST(DragStepTest, RemainingTravelFollowsTheRecentSpeed) {
    // 100 points per second over the last 50 ms: 10 points in the next 0.1 s.
    const std::array<DragSample, 4> steady = {{{0, {0, 0}}, {60, {6, 0}}, {80, {8, -2}}, {110, {11, -5}}}};
    // The sample at 0 ms lies outside the window and must not count: measured from it, y would be
    // -5 over 110 ms, about -4.5 in 0.1 s. From the sample at 60 ms it is -5 over 50 ms, which
    // gives -10.
    const DragVector predicted = predictedRemainingTravel(steady);
    EXPECT_DOUBLE_EQ(predicted.x, 10);
    EXPECT_DOUBLE_EQ(predicted.y, -10);

    // A speed needs two samples, so none or a single one predicts no travel.
    EXPECT_EQ(predictedRemainingTravel(std::span<const DragSample>{}), DragVector{});
    const std::array<DragSample, 1> one = {{{5, {3, 3}}}};
    EXPECT_EQ(predictedRemainingTravel(one), DragVector{});
    // A pause longer than the window: the pointer is at rest.
    const std::array<DragSample, 2> paused = {{{0, {0, 0}}, {500, {40, 0}}}};
    EXPECT_EQ(predictedRemainingTravel(paused), DragVector{});
    // Two events with one timestamp carry no speed.
    const std::array<DragSample, 2> sameTime = {{{7, {0, 0}}, {7, {9, 0}}}};
    EXPECT_EQ(predictedRemainingTravel(sameTime), DragVector{});
}

// The three expected numbers read as the fill's start, its width and the value's position. For -5
// in -10 to 10 over a width of 200, the value sits at 5 / 20 * 200 = 50, and the fill runs 50 wide
// from there to the centre at 100.
TEST(BidirectionalSliderTest, FillGrowsFromTheCentre) {
    struct Case {
        const char* name;
        double value, min, max, width;
        BidirectionalSliderGeometry expected;
    };
    const std::vector<Case> cases = {
        {"zero", 0, -10, 10, 200, {100, 0, 100}},
        {"max fills the right half", 10, -10, 10, 200, {100, 100, 200}},
        {"-5 fills a quarter left of the centre", -5, -10, 10, 200, {50, 50, 50}},
        {"min fills the left half", -10, -10, 10, 200, {0, 100, 0}},
        {"no width", 5, -10, 10, 0, {0, 0, 0}},
        {"empty range", 5, 3, 3, 200, {0, 0, 0}},
        {"reversed range", 5, 10, -10, 200, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bidirectionalSliderGeometry(c.value, c.min, c.max, c.width), c.expected) << c.name;
    }
}

// The position maps linearly onto the range before rounding: 85 of 160 over -8 to 8 is -8 + 8.5 =
// 0.5, which becomes 1. Positions past an end clamp to it, while an unusable slider or position
// gives nullopt, so a caller can tell "no value" from 0.
TEST(BidirectionalSliderTest, DragGivesRoundedClampedValuesAndIgnoresUnusableSliders) {
    struct Case {
        const char* name;
        double x, width, min, max;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {"centre", 80, 160, -8, 8, 0},
        {"half rounds away from zero, up", 85, 160, -8, 8, 1},     // 0.5
        {"half rounds away from zero, down", 75, 160, -8, 8, -1},  // -0.5
        {"just below a half", 84, 160, -8, 8, 0},                  // 0.4
        {"beyond the right end", 500, 200, -10, 10, 10},
        {"beyond the left end", -30, 200, -10, 10, -10},
        {"no width", 10, 0, -10, 10, std::nullopt},
        {"empty range", 10, 200, 4, 4, std::nullopt},
        {"NaN position", std::nan(""), 200, -10, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bidirectionalSliderValue(c.x, c.width, c.min, c.max), c.expected) << c.name;
    }
}

TEST(SteppedScaleTest, OneTickPerStepWithTheLastValueIncluded) {
    const SteppedScale oneToFive(1, 5, 1);
    ASSERT_EQ(oneToFive.tickCount(), 5);
    std::vector<std::int64_t> labels;
    for (int tick = 0; tick < oneToFive.tickCount(); ++tick) {
        labels.push_back(oneToFive.labelNumber(tick));
    }
    EXPECT_EQ(labels, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    // Ticks count from 0, so the value 3 is tick 2. Values past either end go to the first or last
    // tick.
    EXPECT_EQ(oneToFive.tickNearest(3.4), 2);
    EXPECT_EQ(oneToFive.tickNearest(99), 4);
    EXPECT_EQ(oneToFive.tickNearest(-99), 0);
    EXPECT_DOUBLE_EQ(oneToFive.valueAt(4), 5);

    struct Case {
        const char* name;
        double min, max, step;
        int ticks;
    };
    // The count is the whole steps that fit plus one: 0 to 5 by 2 stops at 0, 2 and 4. Ranges and
    // steps that cannot be walked, or would give far too many stops, fall back to a single tick.
    const std::vector<Case> cases = {
        {"words per line", 1, 20, 1, 20},
        {"tenths keep their last stop", 0, 1, 0.1, 11},
        {"a step past the end", 0, 5, 2, 3},
        {"zero step", 1, 5, 0, 1},
        {"negative step", 1, 5, -1, 1},
        {"reversed range", 5, 1, 1, 1},
        {"NaN bound", 1, std::nan(""), 1, 1},
        {"too many stops", 0, 1e12, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SteppedScale(c.min, c.max, c.step).tickCount(), c.ticks) << c.name;
    }
    EXPECT_EQ(SteppedScale(2.7, 9, 1.5).labelNumber(1), 4);  // 4.2 with the fraction dropped
    // 1e300 does not fit in 64 bits, and converting it directly would be undefined behaviour, so
    // the label saturates at the largest integer.
    EXPECT_EQ(SteppedScale(1e300, 1e300, 1).labelNumber(0), std::numeric_limits<std::int64_t>::max());
}

TEST(RectCornerTest, SetOperationsWorkOnTheBits) {
    const RectCorner diagonal = RectCorner::topLeft() | RectCorner::bottomRight();
    EXPECT_EQ(diagonal.rawValue, 5);
    EXPECT_TRUE(diagonal.contains(RectCorner::topLeft()));
    EXPECT_FALSE(diagonal.contains(RectCorner::topRight()));
    EXPECT_TRUE(diagonal.isSubset(RectCorner::allCorners()));
    EXPECT_FALSE(RectCorner::allCorners().isSubset(diagonal));
    // Subtraction clears the bits of the right-hand set, which leaves the opposite diagonal.
    EXPECT_EQ(RectCorner::allCorners() - diagonal, RectCorner::topRight() | RectCorner::bottomLeft());
    EXPECT_EQ((diagonal & RectCorner::topLeft()), RectCorner::topLeft());
    EXPECT_TRUE(RectCorner{}.isEmpty());
}

}  // namespace
}  // namespace tessaloom
