#include <gtest/gtest.h>

#include <climits>

#include "Code/Common/CustomViews/AdaptiveGridMetrics.h"

namespace tessaloom {
namespace {

TEST(AdaptiveGridMetricsTest, ColumnsAndCellWidths) {
    const struct {
        AdaptiveGridMetrics grid;
        int width;
        int columns;
        int cell;
    } cases[] = {
        {{450, 0, 10}, 940, 2, 465},
        {{450, 0, 10}, 900, 1, 900},
        {{450, 0, 10}, 909, 1, 909},
        {{450, 0, 10}, 910, 2, 450},  // exactly two minimums and one spacing
        {{200, 300, 18}, 1000, 4, 236},
        {{200, 300, 18}, 417, 1, 300},  // one column never wider than the maximum
        {{200, 300, 18}, 418, 2, 200},
        {{200, 300, 18}, 150, 1, 150},  // narrower than the minimum: one squeezed column
        {{200, 300, 18}, 0, 1, 0},
        {{200, 300, 18}, -40, 1, 0},
        {{0, 0, 0}, 500, 1, 500},  // a column that takes no room
        {{0, 0, 10}, 500, 51, 0},
        {{-5, 0, -5}, 500, 1, 500},
        {{1, 0, 0}, INT_MAX, 1 << 20, 2047},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.grid.columns(c.width), c.columns) << c.grid.minimum << "/" << c.grid.spacing << " at " << c.width;
        EXPECT_EQ(c.grid.cellWidth(c.width), c.cell) << c.grid.minimum << "/" << c.grid.spacing << " at " << c.width;
    }
}

TEST(AdaptiveGridMetricsTest, RowsRoundUpAndAnEmptyGridHasNone) {
    const AdaptiveGridMetrics grid{200, 300, 18};
    EXPECT_EQ(grid.rows(0, 1000), 0);
    EXPECT_EQ(grid.rows(-3, 1000), 0);
    EXPECT_EQ(grid.rows(4, 1000), 1);
    EXPECT_EQ(grid.rows(5, 1000), 2);
    EXPECT_EQ(grid.rows(5, 0), 5);
}

}  // namespace
}  // namespace tessaloom
