#pragma once

class QWidget;

namespace tessaloom {

// The window on top of the given one, or of the active window when none is given; null when there
// is neither.
//
// In Qt terms a "controller" is a top-level window: the active window stands for the key window
// (its content is the window itself), a dialog is presented by the window of its parent widget,
// and what a window presents are its visible child windows, in the order they were created. So:
// a window that no other window presents is itself the answer; a dialog gives the last visible
// dialog of the window that presents it (itself when it is the only one); and when that window
// presents nothing visible any more, there is no answer.
QWidget* getVisibleViewController(QWidget* controller = nullptr);

}  // namespace tessaloom
