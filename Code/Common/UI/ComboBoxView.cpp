#include "Code/Common/UI/ComboBoxView.h"

#include <QAbstractItemView>
#include <QSignalBlocker>

namespace tessaloom {

ComboBoxView::ComboBoxView(std::vector<std::string> items, unaflow::Binding<std::string> text, QWidget* parent)
    : QComboBox(parent), items_(std::move(items)), text_(std::move(text)) {
    setObjectName(QStringLiteral("comboBoxView"));
    setEditable(false);
    // 10 points between rows of the open list.
    view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { padding-top: 5px; padding-bottom: 5px; }"));
    // `activated` fires only for a choice of the user, never for the selection refresh() makes.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < count()) {
            text_.set(itemText(index).toStdString());
        }
    });
    refresh();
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
