#pragma once

#include <chrono>
#include <functional>

#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "Unaflow/Qt/QtMainExecutor.h"
#include "tests/support/Settle.h"

// What the screens' widget tests share: running the main loop until a condition holds, and a picture
// of a screen as a person sees it.
namespace testsupport {

// Runs the main loop (and `main`'s queue) until `done` holds; the limit is a safety net for a broken
// test, not a measurement.
inline ::testing::AssertionResult pumpUntil(const unaflow::QtMainExecutor* main, const std::function<bool()>& done) {
    return testsupport::runEventsUntil(done, main);
}

// The screen with its alert `box` (a window of its own), when one is shown, drawn over the centre of
// the dimmed screen, the way a window-modal box covers it.
inline QImage pictureWithAlert(QWidget& screen, QMessageBox* box) {
    QImage image = screen.grab().toImage();
    if (box && box->isVisible()) {
        const QImage alert = box->grab().toImage();
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0, 0, 0, 110));
        painter.drawImage((image.width() - alert.width()) / 2, (image.height() - alert.height()) / 2, alert);
    }
    return image;
}

}  // namespace testsupport
