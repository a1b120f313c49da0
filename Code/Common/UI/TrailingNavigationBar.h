#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

class QWidget;

namespace tessaloom {

// What the bar of a pushed page shows at its trailing end: whether it shows anything, a function
// that builds the items (a new widget each call; the bar owns it), and a horizontal shift of the
// items in pixels (positive towards the trailing edge) that does not move anything else.
//
// A screen that owns a navigation stack creates one and sets it on a widget that encloses the stack
// (setFor); pages and stacks find it with of(), which walks up from a widget to the nearest ancestor
// that set one, else returns the one process-wide default (created on first use, never destroyed).
// Pages write through the setters; each write notifies the observers, and the bars rebuild their items.
class TrailingNavigationBar : public QObject {
public:
    using Content = std::function<QWidget*()>;

    explicit TrailingNavigationBar(bool isVisible = false, Content content = {}, double offset = 0, QObject* parent = nullptr);

    bool isVisible() const { return isVisible_; }
    const Content& content() const { return content_; }
    double offset() const { return offset_; }

    void setVisible(bool isVisible);
    void setContent(Content content);
    // Content that belongs to `owner`: when the owner is destroyed while its content is still the
    // bar's, the bar is cleared, so no bar ever calls into a screen that is gone.
    void setContent(QObject* owner, Content content);
    void setOffset(double offset);
    // Removes the items: not visible, no content, no shift.
    void clear();

    static TrailingNavigationBar* of(const QWidget* widget);
    static void setFor(QWidget* owner, TrailingNavigationBar* bar);
    static TrailingNavigationBar* defaultBar();

    // Calls `observer` after every change for as long as `context` lives.
    void observe(QObject* context, std::function<void()> observer);

private:
    void changed();

    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> observers_;
    bool isVisible_;
    Content content_;
    QMetaObject::Connection ownerGone_;
    double offset_;
};

}  // namespace tessaloom
