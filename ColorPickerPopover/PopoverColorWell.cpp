#include "ColorPickerPopover/PopoverColorWell.h"

#include <algorithm>

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

namespace basekit {

namespace {

std::vector<PopoverColorWell*>& wells() {
    static std::vector<PopoverColorWell*> list;
    return list;
}

void unregister(PopoverColorWell* well) {
    auto& list = wells();
    list.erase(std::remove(list.begin(), list.end(), well), list.end());
}

}  // namespace

const std::vector<PopoverColorWell*>& PopoverColorWell::registeredWells() { return wells(); }

PopoverColorWell::PopoverColorWell(QWidget* parent, platform::ColorPanel& panel)
    : QToolButton(parent), panel_(panel), controller_(std::make_unique<ColorPanelViewController>(panel)) {
    setAutoRaise(false);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] { activate(); });
    if (parent) wells().push_back(this);
}

PopoverColorWell::~PopoverColorWell() {
    unregister(this);
    controller_->delegate = nullptr;
    deactivate();
}

void PopoverColorWell::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    update();
}

void PopoverColorWell::activate() {
    controller_->delegate = nullptr;
    // A copy: deactivating changes nothing in the list, but a delegate reacting to it might.
    const std::vector<PopoverColorWell*> registered = wells();
    for (PopoverColorWell* well : registered) well->deactivate();
    panel_.hide();
    // Without a place in a window there is nothing to attach the pop-over to.
    if (!parentWidget()) return;

    auto* popover = new QWidget(window(), Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(controller_.get());
    controller_->viewWillAppear();
    controller_->show();
    popover->adjustSize();
    // Beside the well's right edge, vertically centred on it, moved back inside the screen where
    // that runs past its edge (a well low in the window), so every field of the picker can be reached.
    const QPoint edge = mapToGlobal(QPoint(width(), height() / 2));
    const auto place = [this, popover, edge] {
        QRect placed(QPoint(edge.x(), edge.y() - popover->height() / 2), popover->size());
        if (const QScreen* shown = screen()) {
            const QRect available = shown->availableGeometry();
            placed.moveRight(std::min(placed.right(), available.right()));
            placed.moveBottom(std::min(placed.bottom(), available.bottom()));
            placed.moveLeft(std::max(placed.left(), available.left()));
            placed.moveTop(std::max(placed.top(), available.top()));
        }
        popover->move(placed.topLeft());
    };
    place();
    // Esc, OK or Cancel in the picker close the picker: the pop-over goes with it, never left empty.
    if (auto* picker = controller_->findChild<QDialog*>()) {
        connect(picker, &QDialog::finished, popover, [popover] { popover->close(); });
    }
    popover->installEventFilter(this);
    popover_ = popover;
    popover->show();
    // Shown, the picker may have taken another size: placed again with it.
    place();

    panel_.setColor(color_);
    controller_->delegate = this;
}

void PopoverColorWell::deactivate() {
    if (!popover_ || closing_) return;
    closing_ = true;
    QWidget* popover = popover_;
    popover_ = nullptr;
    popover->removeEventFilter(this);
    controller_->viewWillDisappear();
    controller_->hide();
    popover->layout()->removeWidget(controller_.get());
    controller_->setParent(nullptr);
    popover->close();
    closing_ = false;
}

void PopoverColorWell::popoverWillClose() { deactivate(); }

void PopoverColorWell::colorPanelDidChangeColor(const QColor& color) {
    setColor(color);
    if (delegate) delegate->colorWell(*this, color);
}

void PopoverColorWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
    // The swatch: checkerboard under the colour, so a translucent colour reads as one.
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    painter.fillRect(swatch, QBrush(Qt::lightGray, Qt::Dense4Pattern));
    painter.fillRect(swatch, color_);
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void PopoverColorWell::changeEvent(QEvent* event) { QToolButton::changeEvent(event); }

bool PopoverColorWell::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        if (parentWidget()) wells().push_back(this);
        else unregister(this);
    }
    return QToolButton::event(event);
}

bool PopoverColorWell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popover_ && (event->type() == QEvent::Close || event->type() == QEvent::Hide)) popoverWillClose();
    return QToolButton::eventFilter(watched, event);
}

}  // namespace basekit
