#include "Code/Common/UIKit/PickerLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaloom {

PickerLayout pickerLayout(std::size_t count, double maxCount, bool isPresented) {
    // A caller's NaN or negative limit would give a negative frame; treat it as "no rows visible".
    if (!(maxCount >= 0)) {
        maxCount = 0;
    }
    const auto rows = static_cast<double>(count);
    const double visibleRows = std::min(maxCount, rows);
    // Compare in floating point: truncating a huge limit to an integer type could overflow.
    const bool scrolls = rows > std::trunc(maxCount);

    PickerLayout layout;
    layout.scrolls = scrolls;
    layout.listHeight = (scrolls ? visibleRows : rows) * PickerLayout::rowHeight;
    layout.bottomPadding = isPresented && visibleRows > 0 ? -visibleRows * PickerLayout::rowHeight : 0.0;
    return layout;
}

}  // namespace tessaloom
