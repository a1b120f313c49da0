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
    // The focus frame that follows the keyboard (followKeyboardFocus) is the same ring, drawn
    // around a control that draws none of its own, just outside its edge.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // A scroll area holding a page is no stop of Tab (its ring would lie outside the window, and a
    // page takes no keys): the controls in it are, and it scrolls to the one with the keyboard.
    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    // The menu bar's and tool bars' extension arrows are read from their image files only when first
    // drawn or measured: a window whose menu bar never overflows loads no image reader at start-up.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    static constexpr int scrollBarExtent = 10;
    static constexpr int focusFrameMargin = 3;
};

// Puts the kit's focus ring around whichever control has the keyboard when that control draws no
// ring of its own (a painted button, a card, a side-bar entry, a flat button...). Controls that draw
// their own (the kit's StyledButton, framed line edits, push buttons, item views, or any widget with
// the property "kitOwnFocusRing" set to true) are left alone. Call once, after the application's
// style is set.
void followKeyboardFocus();

// Makes the ring of `card` (a rounded card, `cornerRadius` at its corners) run along the card's own
// edge, inside it and over its children, instead of around it: cards stand flush with the edges of
// their grids and lists, where a ring outside them would be cut away. Call once the card is made.
void ringCardEdge(QWidget* card, double cornerRadius);

}  // namespace tessaloom
