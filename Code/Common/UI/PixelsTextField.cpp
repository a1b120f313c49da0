/*
 * Keeps a line edit and a bound number in step: refresh() writes the number out as text, commit()
 * parses the text back.
 */
#include "Code/Common/UI/PixelsTextField.h"

#include "Code/Common/UIKit/NamedColors.h"
#include "Code/Common/UIKit/PixelsText.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

PixelsTextField::PixelsTextField(unaflow::Binding<double> value, QWidget* parent)
    : QLineEdit(parent), value_(std::move(value)) {
    setObjectName(QStringLiteral("pixelsTextField"));
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFixedWidth(90);
    setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-radius: 5px; padding: 2px 6px; background: %1; color: %2; }")
            .arg(basekit::toQColor(NamedColors::grey20()).name(), basekit::toQColor(NamedColors::white()).name()));
    // Emitted on Return or focus loss, so typing alone leaves the binding unchanged.
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
    refresh();
}

// Replaces uncommitted typing; setText does not emit editingFinished, so no commit follows.
void PixelsTextField::refresh() {
    setText(QString::fromStdString(formatPixels(value_.get())));
    setCursorPosition(0);  // a long number shows its first digits
}

void PixelsTextField::commit() {
    value_.set(parsePixels(text().toStdString()));
    // Formats the bound number again, so a typed "12" turns into "12px".
    refresh();
}

}  // namespace tessaloom
