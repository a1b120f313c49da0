#pragma once

#include <QProxyStyle>

namespace tessaloom {

// Fusion with the kit's keyboard focus and scroll bars. Every focus frame is a 2-pixel ring in the
// focus accent (tetriary, at least 3:1 on every surface of the palette), and a selected or checked
// item shows no second frame, since its selection already marks it (Fusion's own focus outline
// follows the highlight colour, too dark to see on the dark window). Every scroll bar is the kit's:
// thin, no arrow buttons, no track, a rounded grey50 handle.
class KitStyle final : public QProxyStyle {
public:
    KitStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    // The menu bar's and tool bars' extension arrows are read from their image files only when first
    // drawn or measured: a window whose menu bar never overflows loads no image reader at start-up.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    static constexpr int scrollBarExtent = 10;
};

}  // namespace tessaloom
