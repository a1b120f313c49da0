#pragma once

namespace tessaloom {

// The arithmetic of the adaptive grid every plugin and media grid shares: as many columns of at least
// `minimum` wide as fit with `spacing` between them, each at most `maximum` wide.
struct AdaptiveGridMetrics {
    int minimum = 0;
    int maximum = 0;  // 0 or below: no upper bound
    int spacing = 0;

    // max(1, ⌊(width + spacing) / (minimum + spacing)⌋). A width of 0 or below, or a column that takes
    // no room at all, gives one column.
    int columns(int width) const;
    // The width of one cell: the room a column gets, at most `maximum`, never below 0.
    int cellWidth(int width) const;
    // The rows `count` cells take.
    int rows(int count, int width) const;
};

}  // namespace tessaloom
