#include "Code/Common/UI/ComboBoxView.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QSignalBlocker>

#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitScrollBar.h"
#include "Code/Common/UIKit/Contrast.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

ComboBoxView::ComboBoxView(std::vector<std::string> items, unaflow::Binding<std::string> text, QWidget* parent)
    : QComboBox(parent), items_(std::move(items)), text_(std::move(text)) {
    setObjectName(QStringLiteral("comboBoxView"));
    setEditable(false);
    // The custom picker's face: its height, corner, fill and arrow; the list in the same colours with
    // the kit's thin scroll bar; the keyboard's frame padded inside the corner.
    const QString fill = qColor(NamedColors::grey20()).name();
    const QString textColor = qColor(NamedColors::white()).name();
    setStyleSheet(QStringLiteral(
                      "QComboBox { background: %1; color: %2; border: 2px solid %1; border-radius: 12px; "
                      "padding: 0px 10px; min-height: 33px; }"
                      "QComboBox:hover { background: %3; border-color: %3; }"
                      "QComboBox:focus { border-color: %4; }"
                      "QComboBox::drop-down { border: none; width: 32px; }"
                      "QComboBox::down-arrow { image: url(:/tessaloom/assets/iconArrowDown.svg); width: 12px; height: 12px; }")
                      .arg(fill, textColor, qColor(composite(captions::Color{1, 1, 1, 0.06}, NamedColors::grey20())).name(),
                           qColor(NamedColors::tetriary()).name()));
    // 10 points between rows of the open list.
    view()->setStyleSheet(QStringLiteral("QAbstractItemView { background: %1; color: %2; border: none; outline: 0; "
                                         "selection-background-color: %3; selection-color: %4; }"
                                         "QAbstractItemView::item { padding-top: 5px; padding-bottom: 5px; }")
                              .arg(fill, textColor, qColor(NamedColors::tlPrimary()).name(),
                                   qColor(readableTextOn(NamedColors::tlPrimary())).name()));
    applyKitScrollBar(view(), 4);
    // `activated` fires only for a choice of the user, never for the selection refresh() makes.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < count()) {
            text_.set(itemText(index).toStdString());
        }
    });
    refresh();
}

void ComboBoxView::paintEvent(QPaintEvent*) {
    // As QComboBox paints itself, except that a bound text that is no entry keeps the text colour:
    // it is the current value, not a hint greyed like a disabled control.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) option.currentText = placeholderText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ComboBoxView::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    refresh();
}

void ComboBoxView::refresh() {
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& item : items_) {
        addItem(QString::fromStdString(item));
    }
    const QString bound = QString::fromStdString(text_.get());
    const int index = findText(bound, Qt::MatchExactly);
    setPlaceholderText(index < 0 ? bound : QString());
    setCurrentIndex(index);
}

}  // namespace tessaloom
