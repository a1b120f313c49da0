/*
 * Table-driven checks of the pure geometry behind title frames: each test runs its rows through
 * one static function and compares the result with numbers worked out by hand. The rows pair
 * ordinary values with limits, sign changes and non-finite input. Nothing is shared between the
 * tests, so a row can be added or moved freely.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Modules/TextEffects/Renderer/TitleFrameGeometry.h"

namespace tessaloom {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(TitleFrameGeometry, PlacementScalesFrameUnitsAndTurnsYUp) {
    struct Case {
        double w, h, x, y, z;
        double scale, dx, dy;
    };
    // x scales by width/1920 and y by height/1080 with its sign turned: at 2160x3840, 100 gives
    // 112.5 and -355.56. Depth gives 1 + z/1000, so -1000 reaches 0. A non-finite input counts as
    // 0.
    const std::vector<Case> cases{
        {3840, 2160, 0, 0, 0, 1, 0, 0},          {3840, 2160, 100, 0, 0, 1, 200, 0},
        {3840, 2160, 0, 100, 0, 1, 0, -200},     {2160, 3840, 100, 100, 0, 1, 112.5, -355.5555555},
        {3840, 2160, 0, 0, 1000, 2, 0, 0},       {3840, 2160, 0, 0, -1000, 0, 0, 0},
        {3840, 2160, kNaN, kInfinity, kNaN, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const auto p = TitleFrameGeometry::placement(c.w, c.h, c.x, c.y, c.z);
        EXPECT_DOUBLE_EQ(p.scale, c.scale);
        EXPECT_NEAR(p.dx, c.dx, 1e-6);
        EXPECT_NEAR(p.dy, c.dy, 1e-6);
    }
}

TEST(TitleFrameGeometry, CornerRadiusIsAShareOfHalfTheShorterSideCappedThere) {
    struct Case {
        double w, h, roundness, radius;
    };
    // The radius is 1.4 * roundness/100 of half the shorter side: 50 on 400x200 gives 70, while
    // 100 would give 140 and is capped at 100.
    const std::vector<Case> cases{
        {400, 200, 0, 0},      {400, 200, -5, 0},   {400, 200, 50, 70},  {400, 200, 100, 100},
        {400, 200, 1000, 100}, {200, 400, 10, 14},  {0, 200, 50, 0},     {400, 200, kNaN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(TitleFrameGeometry::boxCornerRadius(c.w, c.h, c.roundness), c.radius, 1e-9)
            << c.w << "x" << c.h << " at " << c.roundness;
    }
}

TEST(TitleFrameGeometry, ShadowOffsetCountsAnglesCounterClockwiseFromRight) {
    struct Case {
        double distance, angle, dx, dy;
    };
    // Offsets have y pointing down, so 90 degrees gives -50.
    const std::vector<Case> cases{
        {50, 0, 50, 0}, {50, 90, 0, -50}, {50, 180, -50, 0}, {50, 270, 0, 50}, {kNaN, 45, 0, 0}, {10, kInfinity, 10, 0},
    };
    for (const auto& c : cases) {
        const auto offset = TitleFrameGeometry::shadowOffset(c.distance, c.angle);
        EXPECT_NEAR(offset.dx, c.dx, 1e-9) << c.angle;
        EXPECT_NEAR(offset.dy, c.dy, 1e-9) << c.angle;
    }
}

}  // namespace
}  // namespace tessaloom
