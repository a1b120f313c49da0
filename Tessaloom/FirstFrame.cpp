/*
 * Two event filters for start-up: one waits for a window's first paint and then runs a callback
 * once, the other swallows mouse and key input aimed at a preview. Each is a child of the widget
 * it serves.
 */
#include "Tessaloom/FirstFrame.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tessaloom {

AfterFirstPaint::AfterFirstPaint(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
    window->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The filter sees the paint event before the widget does, so the callback is queued to run
        // after the painting.
        QMetaObject::invokeMethod(
            this,
            [this] {
                then_();
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    return false;
}

PreviewInputBlock::PreviewInputBlock(QWidget* preview) : QObject(preview), preview_(preview) {
    qApp->installEventFilter(this);
}

bool PreviewInputBlock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
    }
    // Walks up the parents, so input to a nested child of the preview is stopped too.
    for (QObject* object = watched; object != nullptr; object = object->parent()) {
        if (object == preview_) return true;
    }
    return false;
}

}  // namespace tessaloom
