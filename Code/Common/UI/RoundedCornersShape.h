#pragma once

#include <QPainterPath>
#include <QRectF>

#include "Code/Common/UIKit/RectCorner.h"

namespace tessaloom {

// A rectangle whose chosen corners are rounded with one radius while the others stay square, for
// backgrounds and clips (the picker's box and list share one rounded outline this way). The outline
// runs clockwise on screen from the top-left corner. The radius is limited to half the shorter side,
// so that neighbouring corners never cross; a negative or NaN radius counts as 0.
struct RoundedCornersShape {
    double radius = 0;
    RectCorner corners;

    QPainterPath path(const QRectF& rect) const;

    friend bool operator==(const RoundedCornersShape&, const RoundedCornersShape&) = default;
};

}  // namespace tessaloom
