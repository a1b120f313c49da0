#include "Code/Common/UI/CloseButton.h"

#include <QPainter>

#include "Code/Common/UI/KitGlyphs.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {
constexpr int crossSide = 16;
constexpr int crossTopSpace = 1;
}  // namespace

CloseButton::CloseButton(std::function<void()> action, QWidget* parent)
    : StyledButton(PlainButtonStyle{}, QString::fromStdString(platform::Localizer::localized("common_close")), parent) {
    setObjectName(QStringLiteral("closeButton"));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    // The picture is the cross drawn one point below the top of its frame: the space above the icon.
    // A translucent colour (the pressed look) is laid over the whole cross at once, so the point where
    // its two strokes cross is no stronger than its arms.
    setImage(
        [](QSize size, std::optional<QColor> tint) {
            QPixmap framed(size);
            framed.fill(Qt::transparent);
            QPainter painter(&framed);
            if (tint) {
                painter.setOpacity(tint->alphaF());
                tint->setAlphaF(1.0);
            }
            painter.drawPixmap(QPoint(0, crossTopSpace), kitGlyph("iconCross", QSize(crossSide, crossSide), tint));
            return framed;
        },
        QSize(crossSide, crossSide + crossTopSpace), ImageTint::content());
    setLabelSpacing(8);
    setAction(std::move(action));
}

}  // namespace tessaloom
