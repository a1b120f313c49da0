#include "Code/Common/UI/CloseButton.h"

#include <algorithm>

#include <QPainter>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {
constexpr int iconSide = 24;
constexpr int spacing = 8;
constexpr int padding = 8;
}  // namespace

CloseButton::CloseButton(std::function<void()> action, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("closeButton"));
    setText(QString::fromStdString(platform::Localizer::localized("common_close")));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

QSize CloseButton::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {padding + iconSide + spacing + textWidth + padding,
            std::max(iconSide + 1, fontMetrics().height()) + 2 * padding};
}

void CloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = basekit::toQColor(NamedColors::white());
    if (isDown()) {
        colour.setAlphaF(0.5);
    } else if (underMouse()) {
        colour.setAlphaF(0.8);
    }
    const int contentHeight = std::max(iconSide + 1, fontMetrics().height());
    const int top = (height() - contentHeight) / 2;
    // The icon sits one point below the text's top, as the sheet layouts expect.
    const QPixmap icon = AssetCatalog::pixmap("iconCross", QSize(iconSide, iconSide), colour, devicePixelRatioF());
    painter.drawPixmap(QPoint(padding, top + 1 + (contentHeight - iconSide - 1) / 2), icon);
    painter.setPen(colour);
    painter.drawText(
        QRect(padding + iconSide + spacing, top, width() - padding * 2 - iconSide - spacing, contentHeight),
        Qt::AlignVCenter | Qt::AlignLeft, text());
}

void CloseButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void CloseButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

}  // namespace tessaloom
