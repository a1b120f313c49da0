/*
 * Paints a slider from coordinates the caller has already worked out, in back to front order:
 * track, fill, thumb, focus ring. It keeps no state, and the painter gets its own settings back at
 * the end.
 */
#include "Code/Common/UI/KitSliderPainter.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

namespace {

constexpr double kitTrackHeight = 4;
constexpr double focusGap = 2;
constexpr double focusWidth = 2;

}  // namespace

void paintKitSlider(QPainter& painter, const KitSliderPaint& paint) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double top = paint.centreY - kitTrackHeight / 2;
    QPainterPath track;
    track.addRoundedRect(QRectF(paint.trackLeft, top, paint.trackRight - paint.trackLeft, kitTrackHeight), 2, 2);
    painter.fillPath(track, qColor(NamedColors::grey20()));
    // The fill's ends may come in either order: from 60 to 20 gives left 20 and width 40.
    const double fillLeft = std::min(paint.fillFrom, paint.fillTo);
    const double fillWidth = std::abs(paint.fillTo - paint.fillFrom);
    if (fillWidth > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(fillLeft, top, fillWidth, kitTrackHeight), kitTrackHeight / 2, kitTrackHeight / 2);
        painter.fillPath(fill, qColor(NamedColors::quaternary()));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(NamedColors::grey()));
    painter.drawEllipse(QPointF(paint.thumbX, paint.centreY), paint.thumbRadius, paint.thumbRadius);
    if (paint.focused) {
        // The radius runs to the middle of the pen: a thumb of 8 gives 8 + 2 + 1 = 11, so the
        // stroke covers 10 to 12 and leaves the gap of 2 free.
        const double ring = paint.thumbRadius + focusGap + focusWidth / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qColor(NamedColors::tetriary()), focusWidth));
        painter.drawEllipse(QPointF(paint.thumbX, paint.centreY), ring, ring);
    }
    painter.restore();
}

}  // namespace tessaloom
