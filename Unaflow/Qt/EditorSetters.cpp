/*
 * Writes state into widgets with their signals blocked, so listeners don't take it for user input;
 * true means written.
 */
#include "Unaflow/Qt/EditorSetters.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QSignalBlocker>

namespace unaflow {

bool setTextIfIdle(QLineEdit& edit, const QString& text) {
    // Skipping equal text keeps the cursor and selection, which setText() would reset.
    if (edit.text() == text || (edit.hasFocus() && edit.isModified())) return false;
    const QSignalBlocker blocker(edit);
    edit.setText(text);
    return true;
}

bool setCheckedIfChanged(QAbstractButton& button, bool checked) {
    if (button.isChecked() == checked) return false;
    const QSignalBlocker blocker(button);
    button.setChecked(checked);
    return true;
}

bool setValueIfIdle(QAbstractSlider& slider, int value) {
    // A value refused during a drag is not kept: call again after release.
    if (slider.value() == value || slider.isSliderDown()) return false;
    const QSignalBlocker blocker(slider);
    slider.setValue(value);
    return true;
}

}  // namespace unaflow
