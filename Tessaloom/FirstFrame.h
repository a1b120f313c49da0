#pragma once

#include <functional>

#include <QObject>

class QEvent;
class QWidget;

namespace tessaloom {

// What both programs use to show their first screen before everything behind it is built.

// Runs `then` on the event loop's turn after `window` has painted for the first time (never, if the
// window goes first: it owns this watcher).
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> then_;
};

// Keeps the user's input from a start-up preview (a screen over a store with no middlewares: a click
// there would do nothing, or be lost with it): application-wide, for the preview and everything
// inside it. It goes with the preview, which owns it.
class PreviewInputBlock final : public QObject {
public:
    explicit PreviewInputBlock(QWidget* preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* preview_;
};

}  // namespace tessaloom
