/*
 * Shows a colour well between two labels that take the picked colour. The colour lives in
 * selectedColor_: the picker's binding reads it and writes it, and each write runs apply, which
 * repaints both labels and refreshes the well.
 */
#include "ColorPickerPopover/ColorPickerTestView.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace basekit {

namespace {

void paintText(QLabel* label, const captions::Color& color) {
    // Changes a copy of the label's palette, so its other colour roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
}

}  // namespace

ColorPickerTestView::ColorPickerTestView(std::shared_ptr<unaflow::Executor> main, QWidget* parent, platform::ColorPanel& panel)
    : QWidget(parent), title_(new QLabel(QStringLiteral("Test Color Picker"))), selected_(new QLabel(QStringLiteral("Selected Color"))) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setAlignment(Qt::AlignCenter);

    QFont headline = title_->font();
    headline.setBold(true);
    // A 10-point default font becomes 12 points.
    headline.setPointSizeF(headline.pointSizeF() * 1.2);
    title_->setFont(headline);

    // The well inside a one-pixel grey border, 60 by 30.
    auto* border = new QFrame;
    border->setFixedSize(60, 30);
    // The selector names the object, so the border does not spread to frames nested inside it.
    border->setStyleSheet(QStringLiteral("QFrame#wellBorder { border: 1px solid grey; }"));
    border->setObjectName(QStringLiteral("wellBorder"));
    auto* borderLayout = new QVBoxLayout(border);
    // Keeps the picker off the border line, leaving it 58 by 28 of the 60 by 30 frame.
    borderLayout->setContentsMargins(1, 1, 1, 1);
    // The picker reads the binding while it is being constructed, before picker_ is assigned. That
    // works because the getter needs only selectedColor_, which already has its initial value.
    picker_ = new ColorPickerPopoverView(
        unaflow::Binding<captions::Color>([this] { return selectedColor_; },
                                          [this](const captions::Color& color) {
                                              selectedColor_ = color;
                                              apply();
                                          }),
        std::move(main), nullptr, panel);
    borderLayout->addWidget(picker_);

    layout->addWidget(title_, 0, Qt::AlignHCenter);
    layout->addWidget(border, 0, Qt::AlignHCenter);
    layout->addWidget(selected_, 0, Qt::AlignHCenter);
    // Must come after picker_ is set, since apply uses it.
    apply();
}

void ColorPickerTestView::apply() {
    paintText(title_, selectedColor_);
    paintText(selected_, selectedColor_);
    picker_->updateFromBinding();
}

}  // namespace basekit
