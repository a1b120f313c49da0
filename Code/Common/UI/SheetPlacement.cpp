#include "Code/Common/UI/SheetPlacement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessaloom {

namespace {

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
        const QScreen* screen = owner ? owner->screen() : sheet_->screen();
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        QRect bounds = owner ? owner->frameGeometry() : available;
        if (available.isValid()) bounds = bounds.intersected(available);
        if (!bounds.isValid()) return;
        // The sheet never grows past the window: its own minimum wins only where the window is
        // smaller than the sheet can be made.
        const QSize size = sheet_->size().boundedTo(bounds.size()).expandedTo(sheet_->minimumSize());
        if (size != sheet_->size()) sheet_->resize(size);
        QRect placed(QPoint(), size);
        placed.moveCenter(bounds.center());
        if (available.isValid()) {
            placed.moveRight(std::min(placed.right(), available.right()));
            placed.moveBottom(std::min(placed.bottom(), available.bottom()));
            placed.moveLeft(std::max(placed.left(), available.left()));
            placed.moveTop(std::max(placed.top(), available.top()));
        }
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

}  // namespace tessaloom
