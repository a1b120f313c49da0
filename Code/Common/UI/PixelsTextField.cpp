#include "Code/Common/UI/PixelsTextField.h"

#include "Code/Common/UIKit/PixelsText.h"

namespace tessaloom {

PixelsTextField::PixelsTextField(unaflow::Binding<double> value, QWidget* parent)
    : QLineEdit(parent), value_(std::move(value)) {
    setObjectName(QStringLiteral("pixelsTextField"));
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFixedWidth(90);
    setStyleSheet(QStringLiteral("QLineEdit { border-radius: 5px; padding: 2px 4px; }"));
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
    refresh();
}

void PixelsTextField::refresh() {
    setText(QString::fromStdString(formatPixels(value_.get())));
}

void PixelsTextField::commit() {
    value_.set(parsePixels(text().toStdString()));
    refresh();
}

}  // namespace tessaloom
