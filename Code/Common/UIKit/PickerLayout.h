#pragma once

#include <cstddef>
#include <vector>

namespace tessaloom {

// The geometry of the drop-down picker, in points. Every row of the open list (title, paddings and
// its separator line) is one unit of 37 points high; the closed box is one row of 246 points.
struct PickerLayout {
    static constexpr double rowHeight = 37;
    static constexpr double width = 246;

    bool scrolls = false;      // the open list sits in a scroll view
    double listHeight = 0;     // the height the open list takes (its rows, or the scroll frame)
    double bottomPadding = 0;  // negative while open: the list draws over the views below

    friend bool operator==(const PickerLayout&, const PickerLayout&) = default;
};

// The list scrolls when it holds more rows than `maxCount` truncated to a whole number; it is then
// framed to min(maxCount, count) rows, which may end in half a row. A `maxCount` that is negative or
// not a number counts as 0 (the callers pass 5).
PickerLayout pickerLayout(std::size_t count, double maxCount, bool isPresented);

// The opacity of each row's separator line: hidden (0) for every element equal to the last element,
// so the list ends without a line, 0.3 for the others.
template <class T>
std::vector<double> pickerLineOpacities(const std::vector<T>& items) {
    std::vector<double> opacities;
    opacities.reserve(items.size());
    for (const auto& item : items) {
        opacities.push_back(item == items.back() ? 0.0 : 0.3);
    }
    return opacities;
}

}  // namespace tessaloom
