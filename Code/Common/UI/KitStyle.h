#pragma once

#include <QProxyStyle>

namespace tessaloom {

// Fusion with the kit's keyboard focus: every focus frame is a 2-pixel ring in the focus accent
// (tetriary, at least 3:1 on every surface of the palette), and a selected or checked item shows no
// second frame, since its selection already marks it. Fusion's own focus outline follows the
// highlight colour, which is too dark to see on the dark window.
class KitStyle final : public QProxyStyle {
public:
    KitStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace tessaloom
