#pragma once

namespace basekit {

// Insets in the order top, leading, bottom, trailing (leading is the left side in a left-to-right
// layout).
struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    // A shared, settable value that starts all zero; nothing in the application writes it.
    static EdgeInsets& zero() {
        static EdgeInsets value;
        return value;
    }
    static EdgeInsets vertical(double x) { return {x, 0, x, 0}; }
    static EdgeInsets horizontal(double x) { return {0, x, 0, x}; }
    static EdgeInsets topOnly(double x) { return {x, 0, 0, 0}; }

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace basekit
