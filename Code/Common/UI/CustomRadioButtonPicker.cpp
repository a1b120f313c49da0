/*
 * Draws radio images with clickable titles and ties each pair to one item of a group, known here
 * only by its index. A click on either part ends in the button's binding, whose setter made in
 * build() chooses the item and then refreshes the whole group. No button stores whether it is on:
 * painting and refresh() ask the binding again.
 */
#include "Code/Common/UI/CustomRadioButtonPicker.h"

#include <QMouseEvent>
#include <QPainter>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"

namespace tessaloom {

CustomRadioButton::CustomRadioButton(unaflow::Binding<bool> isOn, QWidget* parent)
    : QAbstractButton(parent), isOn_(std::move(isOn)) {
    setCursor(Qt::PointingHandCursor);
    // The button is not checkable in Qt's sense, and a click writes true whatever the state, so it
    // cannot turn the button off.
    connect(this, &QAbstractButton::clicked, this, [this] {
        isOn_.set(true);
        refresh();
    });
    refresh();
}

void CustomRadioButton::refresh() {
    setAccessibleDescription(isOn_.get() ? QStringLiteral("on") : QStringLiteral("off"));
    update();
}

QSize CustomRadioButton::sizeHint() const {
    return AssetCatalog::naturalSize(ImageResource::icRadioButtonSelected().name);
}

void CustomRadioButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& resource =
        isOn_.get() ? ImageResource::icRadioButtonSelected() : ImageResource::icRadioButtonUnselected();
    const QSize natural = AssetCatalog::naturalSize(resource.name);
    // Centres the image at its own size: in a widget 30 wide, an image 24 wide starts at 3.
    painter.drawPixmap(QPoint((width() - natural.width()) / 2, (height() - natural.height()) / 2),
                       AssetCatalog::pixmap(resource, natural, std::nullopt, devicePixelRatioF()));
}

namespace {

// The title of one entry: a click on it is a click on its radio image, as a label of a desktop
// radio button is.
class RadioTitle final : public QLabel {
public:
    RadioTitle(const QString& text, QAbstractButton* button, QWidget* parent) : QLabel(text, parent), button_(button) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The label accepts the press so that the release comes to it and not to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // click() emits the same signal as a click on the image, so both take one path.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) button_->click();
        event->accept();
    }

private:
    // Not owned; label and button are both children of the group.
    QAbstractButton* button_;
};

}  // namespace

CustomRadioButtonPickerBase::CustomRadioButtonPickerBase(QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("customRadioButtonPicker"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(12);
}

// isChosen is already called while the buttons are constructed, so a subclass must have set up
// what it reads before calling this. Entries are appended without clearing the row, so a second
// call would add another set.
void CustomRadioButtonPickerBase::build(const std::vector<QString>& titles, std::function<bool(int)> isChosen,
                                        std::function<void(int)> choose) {
    // Shared, so the bindings of all buttons use one copy of each function.
    auto sharedIsChosen = std::make_shared<std::function<bool(int)>>(std::move(isChosen));
    auto sharedChoose = std::make_shared<std::function<void(int)>>(std::move(choose));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* entry = new QHBoxLayout;
        entry->setSpacing(8);
        // The button's binding: on when its item is the chosen one; any write chooses its item.
        unaflow::Binding<bool> isOn([sharedIsChosen, index] { return (*sharedIsChosen)(index); },
                                    [this, sharedChoose, index](const bool&) {
                                        (*sharedChoose)(index);
                                        // With A chosen, a click on B writes B; this then makes
                                        // A's button read its state again and go off.
                                        refresh();
                                    });
        auto* button = new CustomRadioButton(std::move(isOn), this);
        button->setObjectName(QStringLiteral("radioButton_%1").arg(index));
        auto* label = new RadioTitle(titles[i], button, this);
        label->setObjectName(QStringLiteral("radioTitle_%1").arg(index));
        QFont font = label->font();
        font.setPixelSize(16);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, basekit::toQColor(NamedColors::white()));
        label->setPalette(palette);
        entry->addWidget(button, 0, Qt::AlignVCenter);
        entry->addWidget(label, 0, Qt::AlignVCenter);
        row_->addLayout(entry);
        buttons_.push_back(button);
    }
    // Takes the spare width, so the entries stay together at the start of the row.
    row_->addStretch(1);
}

void CustomRadioButtonPickerBase::refresh() {
    for (auto* button : buttons_) {
        button->refresh();
    }
}

}  // namespace tessaloom
