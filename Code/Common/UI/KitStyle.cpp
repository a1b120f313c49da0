#include "Code/Common/UI/KitStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

namespace {

constexpr double kitFocusWidth = 2;

void drawFocusRing(QPainter* painter, const QRect& rect, double radius) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(qColor(NamedColors::tetriary()), kitFocusWidth));
    const double half = kitFocusWidth / 2;
    painter->drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), radius, radius);
    painter->restore();
}

}  // namespace

KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    switch (element) {
        case PE_FrameFocusRect:
            // One frame: a selected row or a checked item already shows where the keyboard is.
            if (option->state & (State_Selected | State_On)) return;
            drawFocusRing(painter, option->rect, 4);
            return;
        case PE_FrameLineEdit:
        case PE_PanelButtonCommand:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            if ((option->state & State_HasFocus) && (option->state & State_Enabled) && !(option->state & State_On)) {
                drawFocusRing(painter, option->rect, 3);
            }
            return;
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace tessaloom
