#pragma once

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

#include "Code/Common/UI/RoundedCornersShape.h"

namespace tessaloom {

// The mask that clips a card's picture to rounded corners and limits its clicks to them, drawn pixel by
// pixel (a polygon of the outline turns small corners into cut edges).
inline QBitmap roundedMask(QSize size, double radius) {
    QBitmap mask(size);
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawPath(RoundedCornersShape{radius, RectCorner::allCorners()}.path(QRectF(QPointF(0, 0), QSizeF(size))));
    return mask;
}

}  // namespace tessaloom
