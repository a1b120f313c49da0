#pragma once

class QAbstractButton;
class QAbstractSlider;
class QLineEdit;
class QString;

namespace unaflow {

// Setters for components that take new props while the user works in the same widgets. The store
// echoes every keystroke back as props; setting an editor's text then would move the cursor, drop
// the selection and, when the echo is older than the latest key, drop that key. So a value is written
// only when it differs from what the widget shows and the user is not working in the widget. No
// signal is emitted for a value that came from the props, so the echo is not dispatched again.
// Each answers whether it wrote.

// Not while the user is typing: the line edit has the focus and holds text the user changed (a
// text set from props clears that mark, so a focused field still follows changes made elsewhere).
bool setTextIfIdle(QLineEdit& edit, const QString& text);
bool setCheckedIfChanged(QAbstractButton& button, bool checked);
// Not while the user holds the slider.
bool setValueIfIdle(QAbstractSlider& slider, int value);

}  // namespace unaflow
