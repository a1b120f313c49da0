#include "Code/Common/UI/RoundedCornersShape.h"

#include <algorithm>
#include <cmath>

namespace tessaloom {

QPainterPath RoundedCornersShape::path(const QRectF& rect) const {
    const QRectF r = rect.normalized();
    double radius = std::isnan(this->radius) ? 0.0 : std::max(0.0, this->radius);
    radius = std::min(radius, std::min(r.width(), r.height()) / 2);
    const double d = 2 * radius;

    const auto rounded = [&](RectCorner corner) { return radius > 0 && corners.contains(corner); };

    // Each rounded corner is a quarter circle from one edge's tangent point to the next one's; Qt's
    // angles count counter-clockwise from three o'clock, so a clockwise quarter sweeps -90 degrees.
    QPainterPath path;
    if (rounded(RectCorner::topLeft())) {
        path.moveTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.moveTo(r.topLeft());
    }
    if (rounded(RectCorner::topRight())) {
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.topRight());
    }
    if (rounded(RectCorner::bottomRight())) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.bottomRight());
    }
    if (rounded(RectCorner::bottomLeft())) {
        path.lineTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

}  // namespace tessaloom
