#include <gtest/gtest.h>

#include <cmath>

#include "Code/Common/CustomViews/SpringCurve.h"

namespace tessaloom {
namespace {

TEST(SpringCurveTest, RisesWithoutOvershootFromZeroToOne) {
    const SpringCurve spring{0.5};
    EXPECT_EQ(spring.value(0.0), 0.0);
    EXPECT_EQ(spring.value(1.0), 1.0);
    EXPECT_EQ(spring.value(-0.3), 0.0);
    EXPECT_EQ(spring.value(1.4), 1.0);
    EXPECT_EQ(spring.value(std::nan("")), 0.0);
    double previous = 0.0;
    for (int step = 1; step <= 100; ++step) {
        const double now = spring.value(step / 100.0);
        EXPECT_GE(now, previous) << step;
        EXPECT_LE(now, 1.0) << step;
        previous = now;
    }
    // A spring moves most at its start: the larger part of the way is behind it at half time.
    EXPECT_GT(spring.value(0.5), 0.9);
    EXPECT_LT(spring.value(0.05), 0.2);
}

TEST(SpringCurveTest, ASlowerSpringRunsLongerInProportion) {
    EXPECT_NEAR(SpringCurve{0.5}.duration(), 0.7348, 0.001);
    EXPECT_NEAR(SpringCurve{1.0}.duration(), 2 * SpringCurve{0.5}.duration(), 1e-9);
}

}  // namespace
}  // namespace tessaloom
