/*
 * Paints the check box entirely by itself and widens its click area to match, so the style's
 * indicator and the label text are never drawn.
 */
#include "Code/Common/UI/KitCheckBox.h"

#include <QPainter>
#include <QPainterPath>

#include "Code/Common/UI/KitColor.h"

namespace tessaloom {

KitCheckBox::KitCheckBox(QWidget* parent) : QCheckBox(parent) {
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
}

// The inherited test follows the style's indicator and label, which need not cover this square.
bool KitCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void KitCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen reaches 0.75 outside the box, so the 1.5 inset keeps the edge unclipped: side 18
    // leaves a box of 15.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(qColor("grey50"), 1.5));
    painter.setBrush(isChecked() ? QBrush(qColor("tlPrimary")) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box, 4, 4);
    if (!isChecked()) return;
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
    tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
    painter.setPen(QPen(qColor("white"), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
}

}  // namespace tessaloom
