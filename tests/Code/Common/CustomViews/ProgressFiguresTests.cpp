/*
 * Checks the helpers that turn raw download numbers into something fit to display: a size text, a
 * fraction and whether the total is known. Negative, infinite and not-a-number input gets a
 * defined result in each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Code/Common/CustomViews/ProgressFigures.h"

namespace tessaloom {
namespace {

// The unit changes exactly at 1024, so 1023.9 stays in megabytes while 1536 is divided by 1024 and
// shown as 1.5 GB.
TEST(ProgressFiguresTest, SizeTextSwitchesToGigabytesAt1024Megabytes) {
    const struct {
        double megabytes;
        const char* text;
    } cases[] = {
        {0, "0.0 MB"},        {512.5, "512.5 MB"}, {1023.9, "1023.9 MB"},
        {1024, "1.0 GB"},     {5120, "5.0 GB"},    {1536, "1.5 GB"},
        {-3, "0.0 MB"},       {std::nan(""), "0.0 MB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(downloadSizeText(c.megabytes), c.text) << c.megabytes;
    }
}

// Not-a-number compares false with everything, so a plain pair of limit checks could let it
// through; it has to end as 0.
TEST(ProgressFiguresTest, ProgressIsClampedAndNotANumberIsNothingDone) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        double out;
    } cases[] = {{0, 0}, {0.5, 0.5}, {1, 1}, {-0.2, 0}, {1.7, 1}, {std::nan(""), 0}, {inf, 1}, {-inf, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(clampedProgress(c.in), c.out) << c.in;
    }
}

TEST(ProgressFiguresTest, OnlyAPositiveFiniteTotalIsKnown) {
    const struct {
        double total;
        bool unknown;
    } cases[] = {{0, true}, {-1, true}, {std::nan(""), true}, {std::numeric_limits<double>::infinity(), true},
                 {0.001, false}, {140, false}};
    for (const auto& c : cases) {
        // The fraction and the loaded amount stay the same, so the total alone decides.
        EXPECT_EQ(hasUnknownTotal(DownloadProgress{0.3, 12, c.total}), c.unknown) << c.total;
    }
}

}  // namespace
}  // namespace tessaloom
