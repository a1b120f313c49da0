#include "Modules/TextPreferences/UI/FontPreviewMenu.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QEvent>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "Code/Common/UI/PlainText.h"

namespace tessaloom {

FontPreviewMenu::FontPreviewMenu(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    view()->viewport()->installEventFilter(this);
    view()->setMouseTracking(true);
    connect(this, &QComboBox::highlighted, this, [this](int index) {
        if (!opening_) restOn(index);
    });
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void FontPreviewMenu::setItems(const std::vector<std::string>& items) {
    if (items == items_) return;
    items_ = items;
    const QSignalBlocker blocker(this);
    clear();
    for (const std::string& item : items_) addItem(QString::fromStdString(item));
    showSelection();
}

void FontPreviewMenu::setSelection(const std::string& name) {
    selection_ = name;
    preview_.formChanged(name);
    // While open, the menu shows the items as the user moves over them; it follows the form when shut.
    if (!preview_.isOpen()) showSelection();
}

void FontPreviewMenu::showSelection() {
    const QSignalBlocker blocker(this);
    setToolTip(plainToolTip(QString::fromStdString(selection_)));
    const auto found = std::find(items_.begin(), items_.end(), selection_);
    if (found == items_.end()) {
        setPlaceholderText(QString::fromStdString(selection_));
        setCurrentIndex(-1);
    } else {
        setCurrentIndex(static_cast<int>(found - items_.begin()));
    }
}

void FontPreviewMenu::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() < 0) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, text.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void FontPreviewMenu::restOn(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    written(preview_.entered(items_[static_cast<std::size_t>(index)]));
}

void FontPreviewMenu::leaveItems() { written(preview_.left(), true); }

void FontPreviewMenu::choose(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    written(preview_.chosen(items_[static_cast<std::size_t>(index)]));
}

void FontPreviewMenu::written(const std::optional<std::string>& name, bool restoring) {
    // A copy: the write may bring new props, which replace the function while it runs.
    const auto write = restoring && restore_ ? restore_ : write_;
    if (name && write) write(*name);
}

void FontPreviewMenu::showPopup() {
    preview_.opened();
    // Opening moves the list's current row onto the selection: that is no resting of the pointer.
    opening_ = true;
    QComboBox::showPopup();
    opening_ = false;
}

void FontPreviewMenu::hidePopup() {
    QComboBox::hidePopup();
    // A click on an item hides the list before it reports the choice: settle after that report, so
    // a choice is kept and only a menu shut without one puts the remembered name back.
    QMetaObject::invokeMethod(this, [this] { afterClosing(); }, Qt::QueuedConnection);
}

void FontPreviewMenu::afterClosing() {
    if (!preview_.isOpen()) return;
    const bool restoring = preview_.isTrying();
    written(preview_.closed(selection_), restoring);
    showSelection();
}

bool FontPreviewMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() && event->type() == QEvent::Leave) leaveItems();
    return QComboBox::eventFilter(watched, event);
}

}  // namespace tessaloom
