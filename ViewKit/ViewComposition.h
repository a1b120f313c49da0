#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

#include "ViewKit/EdgeInsets.h"

class QGraphicsOpacityEffect;
class QToolButton;

namespace basekit {

// Composition helpers for widgets. Several declarative-UI operations have no meaning here and are not
// provided: embedding in a navigation view, stack or link (screens navigate through RouterView),
// type erasure (every view already is a QWidget*), and equatable views (a component redraws only
// from setProps, which the container calls only for props that differ). The two alert shorthands
// driven by an optional text are errorAlert and messageAlert in Unaflow/Qt/AlertPresenter.h.

// Conditional composition. Every helper takes the widget and returns the widget to use (the same or
// a new one that adopted it); the transform is called only on the branch taken.
template <class Transform>
QWidget* if_(QWidget* view, bool condition, Transform transform) {
    return condition ? transform(view) : view;
}
// The condition callback is asked once per call.
template <class Condition, class Transform>
    requires std::invocable<Condition&>
QWidget* if_(QWidget* view, Condition condition, Transform transform) {
    return condition() ? transform(view) : view;
}
template <class Transform, class Else>
QWidget* if_(QWidget* view, bool condition, Transform transform, Else elseTransform) {
    return condition ? transform(view) : elseTransform(view);
}
template <class T, class Transform>
QWidget* ifLet(QWidget* view, const std::optional<T>& value, Transform transform) {
    return value ? transform(view, *value) : view;
}

// A vertical scroll area without scroll bars showing: content shorter than the visible area is
// stretched to its height and placed by `alignment`; taller content scrolls.
class ScrollEmbed : public QScrollArea {
public:
    ScrollEmbed(QWidget* content, Qt::Alignment alignment, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }

private:
    QWidget* content_;
};
ScrollEmbed* embedInScroll(QWidget* content, Qt::Alignment alignment = Qt::AlignCenter);

// A button with no look of its own whose label is `content`: a click anywhere in its rectangle, on
// the content's drawn pixels or not, runs the action.
class PlainButton : public QAbstractButton {
public:
    explicit PlainButton(QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};
PlainButton* embedInPlainButton(QWidget* content, std::function<void()> action);

// Makes the whole rectangle of `view` take clicks, its empty parts included, while drawing nothing:
// the background is white at an opacity of 1e-8 (which rounds to nothing on screen), and the widget
// no longer lets mouse events through to what lies under it.
QWidget* clickableClearBackground(QWidget* view);

// `view` over a placeholder that is always built and laid out; only its opacity follows `when`.
class PlaceholderStack : public QWidget {
public:
    PlaceholderStack(QWidget* view, QWidget* placeholder, bool when, Qt::Alignment alignment, QWidget* parent = nullptr);
    void setShowsPlaceholder(bool when);
    bool showsPlaceholder() const;
    QWidget* placeholderView() const { return placeholder_; }
    QWidget* view() const { return view_; }

private:
    QWidget* view_;
    QWidget* placeholder_;
    QGraphicsOpacityEffect* opacity_;
};
template <class Builder>
    requires std::invocable<Builder&>
PlaceholderStack* placeholder(QWidget* view, bool when, Qt::Alignment alignment, Builder builder) {
    return new PlaceholderStack(view, builder(), when, alignment);
}

// Layout shorthands.
QWidget* frame(QWidget* view, QSize size, Qt::Alignment alignment = Qt::AlignCenter);
QWidget* frame(QWidget* view, int side, Qt::Alignment alignment = Qt::AlignCenter);
QWidget* padding(QWidget* view, const EdgeInsets& insets);
QWidget* fixedWidth(QWidget* view);   // its width fixed to its size hint, free vertically
QWidget* fixedHeight(QWidget* view);  // its height fixed to its size hint, free horizontally

// An image drawn in its own colours (original) or as a mask filled with the tint (template), and
// scaled to fit inside or to fill its rectangle, keeping its own aspect ratio. Filling crops at the
// rectangle's edges: nothing is drawn outside it.
class ImageView : public QWidget {
public:
    enum class Fit { fit, fill };
    explicit ImageView(QImage image, QWidget* parent = nullptr);

    ImageView* aspectFit();
    ImageView* aspectFill();
    ImageView* original();
    ImageView* tinted(QColor tint);  // the template rendering, in `tint`

    // The rectangle the image is drawn into for `bounds`.
    QRectF targetRect(const QRectF& bounds) const;
    QSize sizeHint() const override { return image_.size(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    Fit fit_ = Fit::fit;
    std::optional<QColor> tint_;
};

// A button that runs `action` and shows `image` in its own colours in every state (never tinted by
// the style's disabled or active look).
QToolButton* imageButton(const QImage& image, std::function<void()> action);

}  // namespace basekit
