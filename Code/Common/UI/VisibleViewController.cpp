/*
 * Finds the topmost window in one step up and one step down: from the starting window to the
 * window of its parent widget, then to that window's last visible child window.
 */
#include "Code/Common/UI/VisibleViewController.h"

#include <QApplication>
#include <QWidget>

namespace tessaloom {

namespace {

QWidget* presentingWindow(QWidget* controller) {
    QWidget* parent = controller->window()->parentWidget();
    return parent ? parent->window() : nullptr;
}

QWidget* lastPresentedWindow(QWidget* presenter) {
    QWidget* last = nullptr;
    for (QObject* child : presenter->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Runs on without stopping at the first match, so the latest child wins.
        if (widget && widget->isWindow() && widget->isVisible()) last = widget;
    }
    return last;
}

}  // namespace

QWidget* getVisibleViewController(QWidget* controller) {
    QWidget* base = controller ? controller : QApplication::activeWindow();
    if (!base) return nullptr;
    QWidget* presenter = presentingWindow(base);
    if (!presenter) return base;
    return lastPresentedWindow(presenter);
}

}  // namespace tessaloom
