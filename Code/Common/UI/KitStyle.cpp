/*
 * Puts the kit's focus rings, scroll bars and toolbar extension icons on top of Fusion and passes
 * the cases it does not handle to that base style. Scroll bar geometry comes from subControlRect,
 * and drawComplexControl paints the handle it reports, so the two must stay in step. Focus is
 * shown by two routes: the style rings some controls while painting them, and followKeyboardFocus
 * watches the application's focus and gives other controls a shared QFocusFrame or, if
 * ringCardEdge marked them, a CardFocusRing.
 */
#include "Code/Common/UI/KitStyle.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

namespace {

constexpr double kitFocusWidth = 2;

void drawFocusRing(QPainter* painter, const QRect& rect, double radius) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(qColor(NamedColors::tetriary()), kitFocusWidth));
    // A pen is centred on its path, so moving in by half its width keeps the whole stroke inside
    // the rectangle, where it is not clipped.
    const double half = kitFocusWidth / 2;
    painter->drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), radius, radius);
    painter->restore();
}

// An icon made by `make` the first time anything asks for its pixels or sizes.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    // Even this question makes the icon, since only the finished one can tell whether it is null.
    bool isNull() override { return icon().isNull(); }
    // The copy takes the icon along if it was already made; otherwise it holds the same function
    // and makes its own icon later.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("KitDeferredIcon"); }

private:
    QIcon& icon() {
        // The optional records that the function has run, so a null icon is kept as well and not
        // made again.
        if (!made_) made_ = make_();
        return *made_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> made_;
};

}  // namespace

// The proxy style takes ownership of the Fusion instance.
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
            // The base paints first, since its frame or panel would otherwise cover the ring.
            // Checked buttons get no ring here, like the checked items above.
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

void KitStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    if (element == CE_FocusFrame) {
        drawFocusRing(painter, option->rect, 6);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void KitStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // The comparison is for exactly QScrollArea: a subclass with its own meta-object keeps its
    // focus policy, while one without Q_OBJECT shares this meta-object and loses it too.
    if (widget && widget->metaObject() == &QScrollArea::staticMetaObject) widget->setFocusPolicy(Qt::NoFocus);
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const {
    // The ring is drawn over the control's neighbours, not under them.
    if (hint == SH_FocusFrame_AboveWidget) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_ScrollBarExtent) return scrollBarExtent;
    // The margins set how far the focus frame, and so its ring, reaches beyond the control on each
    // side.
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) return focusFrameMargin;
    if (metric == PM_ScrollBarSliderMin) return 24;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// Lays out a scroll bar without arrow buttons, so the whole groove belongs to the handle and the
// page areas on both sides of it. With a length of 200, values 0 to 300, a page step of 100 and
// position 150, the handle is 200 * 100 / 400 = 50 long and starts at 75. The page areas are then
// 0 to 75 and 125 to 200.
QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                               const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, subControl, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect groove = bar->rect;
    const int length = horizontal ? groove.width() : groove.height();
    const int range = bar->maximum - bar->minimum;
    // The product is taken in 64 bits because length times page step can exceed an int in long
    // documents. With no range the handle fills the groove.
    int handle = range > 0 ? int(qint64(length) * bar->pageStep / (range + bar->pageStep)) : length;
    // The lower bound is itself capped at the length: in a groove shorter than the minimum handle,
    // std::clamp would otherwise get its bounds in the wrong order, which is undefined.
    handle = std::clamp(handle, std::min(length, proxy()->pixelMetric(PM_ScrollBarSliderMin, bar, widget)), length);
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(groove.x() + from, groove.y(), size, groove.height())
                          : QRect(groove.x(), groove.y() + from, groove.width(), size);
    };
    switch (subControl) {
        case SC_ScrollBarGroove: return groove;
        case SC_ScrollBarSlider: return span(start, handle);
        case SC_ScrollBarSubPage: return span(0, start);
        case SC_ScrollBarAddPage: return span(start + handle, length - start - handle);
        case SC_ScrollBarAddLine:
        case SC_ScrollBarSubLine:
        default: return {};
    }
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum) return;  // nothing to scroll: no handle
    // The painted handle is 2 pixels smaller on each side than the reported one, so the area that
    // can be grabbed is a little larger than the picture.
    const QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
    const bool active = (bar->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(qColor(active ? NamedColors::grey70() : NamedColors::grey50()));
    // Half the shorter side gives fully round ends in both orientations.
    const double radius = std::min(handle.width(), handle.height()) / 2.0;
    painter->drawRoundedRect(QRectF(handle), radius, radius);
    painter->restore();
}

QIcon KitStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    // Fusion adds its image files one by one, and the first brings up every image format plugin;
    // nothing of it is needed until the arrow shows. The direction is the one asked for now.
    const Qt::LayoutDirection direction = option ? option->direction : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
    // The icon may outlive this style, so the base is held by a guarded pointer and a fresh Fusion
    // style steps in once it is gone. The widget is not captured at all; only its layout direction
    // is kept.
    const QPointer<QStyle> base = baseStyle();
    return QIcon(new DeferredIconEngine([base, direction, which = standardIcon] {
        QStyleOption directed;
        directed.direction = direction;
        if (base) return base->standardIcon(which, &directed, nullptr);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return fusion->standardIcon(which, &directed, nullptr);
    }));
}

namespace {

// The link between ringCardEdge, which sets this property, and the focus handler, which reads it;
// both must use the same key.
constexpr const char* cardRadiusProperty = "kitCardCornerRadius";

// The ring of a card that has the keyboard: a transparent layer over the whole card, drawing the ring
// just inside the card's rounded outline. It stays the card's size and above the card's other children.
class CardFocusRing final : public QWidget {
public:
    CardFocusRing(QWidget* card, double radius) : QWidget(card), radius_(radius) {
        // The layer covers the whole card, so without this it would take the clicks meant for the
        // card and its children.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        card->installEventFilter(this);
        setGeometry(card->rect());
        raise();
        show();
    }

protected:
    // Follows the card through its own events. The raise is queued because ChildAdded can arrive
    // while the new child is still being constructed; by the time it runs, the child is in place.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
            // A child made later (a new preview, say) comes on top; the ring goes back above it.
            if (event->type() == QEvent::ChildAdded) QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qColor(NamedColors::tetriary()), kitFocusWidth));
        // The pen's outer half lies on the card's outline: the same corners, one half-width in.
        const double half = kitFocusWidth / 2;
        painter.drawPath(RoundedCornersShape{radius_ - half, RectCorner::allCorners()}.path(QRectF(rect()).adjusted(half, half, -half, -half)));
    }

private:
    double radius_;
};

// Tells whether a second ring from the focus frame would be one too many. Framed line edits and
// push buttons that are not flat are ringed in KitStyle::drawPrimitive, item views and menus count
// as showing focus themselves, and other widgets can opt out through the property.
bool drawsItsOwnFocusRing(const QWidget* widget) {
    if (widget->property("kitOwnFocusRing").toBool()) return true;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->hasFrame();
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) return !button->isFlat();
    if (qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QMenu*>(widget)) return true;
    return false;
}

}  // namespace

// Can be called repeatedly: the property on the application marks the connection as made, so focus
// changes are not handled twice. Without a QApplication it does nothing, and a later call can
// still connect.
void followKeyboardFocus() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || application->property("kitFollowsFocus").toBool()) return;
    application->setProperty("kitFollowsFocus", true);
    // One frame, moved from control to control; it goes with the parent it was last given, and a
    // new one is made for the next control then.
    auto frame = std::make_shared<QPointer<QFocusFrame>>();
    // A card's ring is its own layer, made for it and gone with the keyboard.
    auto cardRing = std::make_shared<QPointer<QWidget>>();
    QObject::connect(application, &QApplication::focusChanged, application, [frame, cardRing](QWidget*, QWidget* now) {
        // The old card's ring goes first, whatever gets the focus next. If there is none, or the
        // card took it along when it was destroyed, the guarded pointer is null and the delete has
        // no effect.
        delete cardRing->data();
        const QVariant cardRadius = now ? now->property(cardRadiusProperty) : QVariant();
        // Validity decides, not the value, so a card with radius 0 still gets its ring. The shared
        // frame is taken off first, so that only one ring shows.
        if (cardRadius.isValid()) {
            if (*frame) (*frame)->setWidget(nullptr);
            *cardRing = new CardFocusRing(now, cardRadius.toDouble());
            return;
        }
        // The frame is drawn from within the control's surroundings, so a window or a widget
        // without a parent has no place for it. In these cases it is detached and kept for the
        // next control.
        if (!now || drawsItsOwnFocusRing(now) || !now->parentWidget() || now->isWindow()) {
            if (*frame) (*frame)->setWidget(nullptr);
            return;
        }
        if (!*frame) *frame = new QFocusFrame(now);
        (*frame)->setWidget(now);
    });
}

// Only marks the card; the property is read when focus arrives. Marking a card that already has
// the focus shows no ring until the focus next comes to it.
void ringCardEdge(QWidget* card, double cornerRadius) {
    if (card) card->setProperty(cardRadiusProperty, cornerRadius);
}

}  // namespace tessaloom
