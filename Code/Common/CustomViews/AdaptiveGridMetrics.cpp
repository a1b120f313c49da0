/*
 * Turns a grid's width into a column count, a cell width and a row count. cellWidth and rows both
 * start from columns, so the three figures agree for one width.
 */
#include "Code/Common/CustomViews/AdaptiveGridMetrics.h"

#include <algorithm>

namespace tessaloom {

int AdaptiveGridMetrics::columns(int width) const {
    const int spacingUsed = std::max(0, spacing);
    const int step = std::max(0, minimum) + spacingUsed;
    if (width <= 0 || step <= 0) {
        return 1;
    }
    // Widened before adding: a huge width must not overflow into a negative count.
    const long long fit = (static_cast<long long>(width) + spacingUsed) / step;
    return static_cast<int>(std::clamp<long long>(fit, 1, 1 << 20));
}

int AdaptiveGridMetrics::cellWidth(int width) const {
    const int count = columns(width);
    // The gaps come off first: width 500, minimum 150 and spacing 10 give 510 / 160 = 3 columns,
    // then (500 - 20) / 3 = 160 a cell.
    const long long room = (static_cast<long long>(std::max(0, width)) - static_cast<long long>(count - 1) * std::max(0, spacing)) / count;
    long long cell = std::max(0LL, room);
    if (maximum > 0) {
        cell = std::min<long long>(cell, maximum);
    }
    return static_cast<int>(cell);
}

int AdaptiveGridMetrics::rows(int count, int width) const {
    if (count <= 0) {
        return 0;
    }
    const int perRow = columns(width);
    // Rounds up: 7 cells at 3 per row take 3 rows.
    return (count + perRow - 1) / perRow;
}

}  // namespace tessaloom
