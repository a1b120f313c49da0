#pragma once

#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

namespace testsupport {

// A screen as a person sees it: when `alert` is on screen (a window of its own), it is drawn over the
// screen's centre on a dimmed screen, the way a window-modal sheet covers it.
inline QImage screenPicture(QWidget& screen, const QMessageBox* alert) {
    QImage image = screen.grab().toImage();
    if (alert != nullptr && alert->isVisible()) {
        const QImage box = const_cast<QMessageBox*>(alert)->grab().toImage();
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0, 0, 0, 110));
        painter.drawImage((image.width() - box.width()) / 2, (image.height() - box.height()) / 2, box);
    }
    return image;
}

}  // namespace testsupport
