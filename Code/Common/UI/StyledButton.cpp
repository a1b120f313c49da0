/*
 * Paints a button entirely from a ButtonLook, which is computed from the style and the pressed,
 * hovered and enabled states. Events and setters lead to lookMayHaveChanged(), which compares the
 * current look with the target, starts or stops the spinner and begins a fade. Each animation tick
 * stores its progress and requests a repaint, and paintEvent() mixes the colours of fromLook_ and
 * targetLook_ by blend_. Sizes take a separate path, from the style's metrics, the text and the
 * image through labelSize() to sizeHint(), so changes to these call updateGeometry().
 */
#include "Code/Common/UI/StyledButton.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

namespace {

constexpr int indicatorSide = 20;
constexpr double labelOpacityUnderIndicator = 0.3;
constexpr double focusRingWidth = 2;

// Mixes each channel linearly, alpha included: red 0.2 to 0.6 at t 0.25 gives 0.3. From t 1 on,
// the end colour is returned as it is.
QColor blend(const QColor& from, const QColor& to, double t) {
    if (t >= 1.0) return to;
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// An absent fill blends as the same colour fully transparent.
QColor optionalColor(const std::optional<captions::Color>& color, const std::optional<captions::Color>& other) {
    if (color) return qColor(*color);
    if (other) {
        // Qt::transparent is black with zero alpha, so fading a white fill towards it would pass
        // through grey. Keeping the other side's colour changes the alpha alone.
        QColor transparent = qColor(*other);
        transparent.setAlphaF(0);
        return transparent;
    }
    return Qt::transparent;
}

}  // namespace

StyledButton::StyledButton(ButtonStyle style, const QString& text, QWidget* parent) : QAbstractButton(parent), style_(std::move(style)) {
    setText(text);
    setFont(Font::subheadline());
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab gives the button focus, but a click does not, so the ring drawn in paintEvent() follows
    // the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setProperty("kitOwnFocusRing", true);
    // Both ends of the fade start out equal, so the first paint has no colour change to show.
    targetLook_ = fromLook_ = buttonLook(style_, {false, false, isEnabled()});
    const auto metrics = buttonMetrics(style_);
    setSizePolicy(metrics.fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);

    blendAnimation_ = new QVariantAnimation(this);
    blendAnimation_->setStartValue(0.0);
    blendAnimation_->setEndValue(1.0);
    blendAnimation_->setDuration(150);
    connect(blendAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        blend_ = value.toDouble();
        update();
    });
    spinner_ = new QVariantAnimation(this);
    spinner_->setStartValue(0.0);
    spinner_->setEndValue(360.0);
    spinner_->setDuration(900);
    // A loop count of -1 repeats the turn until lookMayHaveChanged() stops it.
    spinner_->setLoopCount(-1);
    connect(spinner_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        spinnerAngle_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { showPressLater(true); });
    connect(this, &QAbstractButton::released, this, [this] { showPressLater(false); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
    // The target look is already set, so this call matters for a style that shows its indicator
    // from the start. It must follow the creation of both animations, which it uses.
    lookMayHaveChanged();
}

StyledButton::~StyledButton() = default;

void StyledButton::setButtonStyle(const ButtonStyle& style) {
    style_ = style;
    const auto metrics = buttonMetrics(style_);
    setSizePolicy(metrics.fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    lookMayHaveChanged();
}

// The function is kept and called during painting, not here. An empty one removes the image from
// both the size and the drawing.
void StyledButton::setImage(std::function<QPixmap(QSize, std::optional<QColor>)> image, QSize size, ImageTint tint) {
    image_ = std::move(image);
    imageSize_ = size;
    tint_ = tint;
    updateGeometry();
    update();
}

// Replaces the style's own spacing, and has an effect only when the button has both an image and a
// text.
void StyledButton::setLabelSpacing(int spacing) {
    labelSpacing_ = spacing;
    updateGeometry();
    update();
}

void StyledButton::setExtraPadding(QMargins padding) {
    extraPadding_ = padding;
    updateGeometry();
    update();
}

void StyledButton::setAction(std::function<void()> action) { action_ = std::move(action); }

namespace {

// The styles whose press look follows one turn after the press; the others read isDown() directly.
bool defersPress(const ButtonStyle& style) {
    return !std::holds_alternative<BorderedButtonStyle>(style) && !std::holds_alternative<AlertButtonStyle>(style);
}

}  // namespace

// For the deferring styles the press shows only once the timer in showPressLater() has set
// pressShown_, even though isDown() is already true.
ButtonLook StyledButton::currentLook() const {
    const bool pressed = defersPress(style_) ? pressShown_ : isDown();
    return buttonLook(style_, {pressed, hover_, isEnabled()});
}

void StyledButton::showPressLater(bool pressed) {
    // A zero timer fires when control is back in the event loop. Passing this as its context drops
    // the call if the button is destroyed first.
    QTimer::singleShot(0, this, [this, pressed] {
        pressShown_ = pressed;
        lookMayHaveChanged();
    });
    // Serves the styles that read isDown() directly, as their look has already changed by now.
    lookMayHaveChanged();
}

void StyledButton::lookMayHaveChanged() {
    const auto look = currentLook();
    // The spinner is settled before the early return below, since it may need starting although
    // the look equals the target, as in the constructor. Checking its state keeps a running
    // spinner from being started again.
    if (look.showsIndicator && spinner_->state() != QAbstractAnimation::Running) {
        spinner_->start();
    } else if (!look.showsIndicator && spinner_->state() == QAbstractAnimation::Running) {
        spinner_->stop();
    }
    if (look == targetLook_) return;
    // A change in the middle of a fade starts from the look that fade was heading for, not from
    // the mixed colours on screen.
    fromLook_ = targetLook_;
    targetLook_ = look;
    // Off screen (a grab, a test) the new look shows at once; on screen it fades in.
    if (isVisible()) {
        blend_ = 0.0;
        // start() does nothing on a running animation, so without stop() a second change would
        // carry on with the old fade's progress.
        blendAnimation_->stop();
        blendAnimation_->start();
    } else {
        blend_ = 1.0;
    }
    update();
}

QMargins StyledButton::padding() const {
    const auto metrics = buttonMetrics(style_);
    return QMargins(metrics.horizontalPadding, metrics.verticalPadding, metrics.horizontalPadding, metrics.verticalPadding) +
           extraPadding_;
}

QSize StyledButton::labelSize() const {
    const QFontMetrics metrics(font());
    int width = 0;
    int height = metrics.height();
    // When the indicator replaces the label, text and image no longer count and the content is 20
    // wide.
    if (const auto look = currentLook(); look.showsIndicator && !look.indicatorOverLabel) {
        return {indicatorSide, std::max(indicatorSide, height)};
    }
    if (image_) {
        width += imageSize_.width();
        height = std::max(height, imageSize_.height());
    }
    if (!text().isEmpty()) {
        // An image 16 wide, a spacing of 8 and a text 40 wide add up to 64.
        if (image_) width += labelSpacing_.value_or(buttonMetrics(style_).spacing);
        width += metrics.horizontalAdvance(text());
    } else if (image_) {
        // Without text the font's line height is dropped, so a 12-pixel icon in a 17-pixel font
        // gives a height of 12.
        height = imageSize_.height();
    }
    return {width, height};
}

QSize StyledButton::sizeHint() const {
    const auto margins = padding();
    QSize size = labelSize() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // A label of 30 with 12 of padding on each side makes 54; a style with a minimum width of 80
    // raises that to 80.
    size.setWidth(std::max(size.width(), buttonMetrics(style_).minimumWidth));
    return size;
}

QSize StyledButton::minimumSizeHint() const { return sizeHint(); }

// The whole rectangle takes clicks, including the padding and the corners outside the rounded
// shape.
bool StyledButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void StyledButton::enterEvent(QEnterEvent* event) {
    // The flag is set before the comparison because currentLook() reads it.
    hover_ = true;
    lookMayHaveChanged();
    QAbstractButton::enterEvent(event);
}

void StyledButton::leaveEvent(QEvent* event) {
    hover_ = false;
    lookMayHaveChanged();
    QAbstractButton::leaveEvent(event);
}

void StyledButton::keyPressEvent(QKeyEvent* event) {
    // Return presses the focused button, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // click() emits pressed, released and clicked, so the key takes the same path as the
        // mouse, action included. Repeats of a held key are left to the base class, so holding
        // Return does not click again and again through this branch.
        if (isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void StyledButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) lookMayHaveChanged();
    QAbstractButton::changeEvent(event);
}

void StyledButton::paintEvent(QPaintEvent*) {
    // setDown() and style changes that no signal reports are caught here.
    if (currentLook() != targetLook_) lookMayHaveChanged();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto metrics = buttonMetrics(style_);
    // These are read after the check above, which may replace both looks and reset blend_.
    const ButtonLook& from = fromLook_;
    const ButtonLook& to = targetLook_;
    const double t = blend_;

    // The half-pixel inset puts the 1-pixel outline on whole pixels: at a width of 100 the path
    // runs from 0.5 to 99.5 and the stroke fills 0 to 1 and 99 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, metrics.cornerRadius, metrics.cornerRadius);
    // Each side gets the other as its fallback, so a fill present in only one look fades in or out
    // in its own colour.
    const QColor base = blend(optionalColor(from.base, to.base), optionalColor(to.base, from.base), t);
    const QColor tint = blend(optionalColor(from.tint, to.tint), optionalColor(to.tint, from.tint), t);
    const QColor outline = blend(optionalColor(from.outline, to.outline), optionalColor(to.outline, from.outline), t);
    if (base.alpha() > 0) painter.fillPath(shape, base);
    if (tint.alpha() > 0) painter.fillPath(shape, tint);
    if (outline.alpha() > 0) {
        QPen pen(outline, 1.0);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(shape, pen);
    }

    const QColor content = blend(qColor(from.content), qColor(to.content), t);
    const QRect inner = rect().marginsRemoved(padding());
    // Taken from the target look alone, so the indicator appears or goes at once while the colours
    // still fade.
    const bool indicator = to.showsIndicator;
    if (!indicator || to.indicatorOverLabel) {
        // Under the bordered style's indicator the label stays but steps back, so the two read as
        // "busy" rather than as text drawn over by a glitch.
        painter.setOpacity(indicator ? labelOpacityUnderIndicator : 1.0);
        const QSize label = labelSize();
        // With the inner area starting at 12 and 100 wide, a label of 64 starts at 12 + 18 = 30;
        // after an image of 16 and a spacing of 8 the text starts at 54.
        int x = inner.left() + (inner.width() - label.width()) / 2;
        const int centreY = inner.top() + inner.height() / 2;
        if (image_) {
            std::optional<QColor> imageTint;
            if (tint_.kind == ImageTint::Kind::content) imageTint = content;
            if (tint_.kind == ImageTint::Kind::fixed) imageTint = tint_.color;
            // Called on each paint that draws the label, so also for every frame of a fade. With
            // neither tint kind the function receives no colour.
            const QPixmap pixmap = image_(imageSize_, imageTint);
            painter.drawPixmap(QRect(QPoint(x, centreY - imageSize_.height() / 2), imageSize_), pixmap);
            x += imageSize_.width() + (text().isEmpty() ? 0 : labelSpacing_.value_or(metrics.spacing));
        }
        if (!text().isEmpty()) {
            painter.setPen(content);
            painter.setFont(font());
            // QRect::right() is the last pixel inside, hence the + 1: from 54 to a right of 111
            // the width is 58.
            painter.drawText(QRect(x, inner.top(), inner.right() - x + 1, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        }
    }
    painter.setOpacity(1.0);
    if (indicator) {
        // A spinning arc: white over a bordered label, the label's colour where it replaces it.
        const QColor arc = to.indicatorOverLabel ? QColor(Qt::white) : content;
        const QRectF spin(QPointF(0, 0), QSizeF(indicatorSide * 0.6, indicatorSide * 0.6));
        QRectF placed = spin;
        placed.moveCenter(QRectF(inner).center());
        QPen pen(arc, 2.0);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // drawArc() counts in sixteenths of a degree, counterclockwise. The negated angle
        // therefore turns the arc clockwise, and 270 * 16 leaves a quarter of the circle open.
        painter.drawArc(placed, int(-spinnerAngle_ * 16), 270 * 16);
    }
    if (hasFocus()) {
        // The keyboard's place: a ring in the focus accent just inside the button's own corner,
        // clear of the label by the style's padding.
        painter.setOpacity(1.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qColor(NamedColors::tetriary()), focusRingWidth));
        // Insetting by half the pen width keeps the full 2-pixel stroke inside the widget, where
        // it is not clipped.
        const QRectF ring = QRectF(rect()).adjusted(focusRingWidth / 2, focusRingWidth / 2, -focusRingWidth / 2, -focusRingWidth / 2);
        painter.drawRoundedRect(ring, metrics.cornerRadius, metrics.cornerRadius);
    }
}

}  // namespace tessaloom
