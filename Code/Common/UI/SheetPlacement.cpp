#include "Code/Common/UI/SheetPlacement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessaloom {

namespace {

const QScreen* screenOf(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// `placed` moved the least it takes to lie inside `bounds`; where it is larger, its top-left stays in.
QRect movedInside(QRect placed, const QRect& bounds) {
    placed.moveRight(std::min(placed.right(), bounds.right()));
    placed.moveBottom(std::min(placed.bottom(), bounds.bottom()));
    placed.moveLeft(std::max(placed.left(), bounds.left()));
    placed.moveTop(std::max(placed.top(), bounds.top()));
    return placed;
}

class SheetPlacer final : public QObject {
public:
    explicit SheetPlacer(QWidget* sheet) : QObject(sheet), sheet_(sheet) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == sheet_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize) && !placing_) {
            placing_ = true;
            place();
            placing_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        const QWidget* owner = sheet_->parentWidget() ? sheet_->parentWidget()->window() : nullptr;
        const QScreen* screen = screenOf(owner ? owner : sheet_);
        const QRect available = screen ? screen->availableGeometry() : QRect();
        const QRect bounds = owner ? sheetBounds(owner) : available;
        if (!bounds.isValid()) return;
        // The sheet's own frame counts: a window is moved by its frame's corner and sized inside it.
        const QRect outside = sheet_->frameGeometry();
        const QRect inside = sheet_->geometry();
        const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                             outside.bottom() - inside.bottom());
        // The sheet never grows past the window: its own minimum wins only where the window is
        // smaller than the sheet can be made.
        const QSize size = sheet_->size().boundedTo(bounds.marginsRemoved(frame).size()).expandedTo(sheet_->minimumSize());
        if (size != sheet_->size()) sheet_->resize(size);
        QRect placed(QPoint(), size.grownBy(frame));
        placed.moveCenter(bounds.center());
        if (available.isValid()) placed = movedInside(placed, available);
        sheet_->move(placed.topLeft());
    }

    QWidget* sheet_;
    bool placing_ = false;
};

}  // namespace

void keepSheetOverWindow(QWidget* sheet) {
    if (!sheet) return;
    sheet->installEventFilter(new SheetPlacer(sheet));
}

QRect sheetBounds(const QWidget* owner) {
    const QScreen* screen = screenOf(owner);
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (!owner) return available;
    const QRect frame = owner->window()->frameGeometry();
    return available.isValid() ? frame.intersected(available) : frame;
}

QRect popoverPlacement(QSize size, const QWidget* anchor) {
    const QRect opener(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QScreen* screen = screenOf(anchor);
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The window's inside: a pop-over lies over the content, never over the window's title bar.
    QRect bounds = anchor->window()->geometry();
    if (available.isValid()) bounds = bounds.intersects(available) ? bounds.intersected(available) : available;
    QRect placed(QPoint(), size);
    placed.moveLeft(opener.center().x() - size.width() / 2);
    placed.moveTop(opener.bottom() + 1);
    if (placed.bottom() > bounds.bottom() && opener.top() - size.height() >= bounds.top()) placed.moveBottom(opener.top() - 1);
    return movedInside(placed, bounds);
}

}  // namespace tessaloom
