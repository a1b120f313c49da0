#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"

namespace tessaloom::edittitlestest {

// Saves `widget` as <build>/edit-titles/<name> once its titles are drawn, for a person to look at.
inline void savePicture(QWidget& widget, const std::string& name) {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "edit-titles";
    std::filesystem::create_directories(folder);
    QApplication::processEvents();
    // The title is drawn on a worker thread: wait for the frame (a broken render fails here, not by time).
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        auto* picture = dynamic_cast<TextEffectsPreviewView*>(child);  // the class has no meta-object of its own
        if (!picture) continue;
        EXPECT_TRUE(QTest::qWaitFor([picture] { return !picture->isRendering(); }, 60000)) << name;
    }
    // Buttons fade to a new look while shown; let the fades end so the picture shows the final look.
    QTest::qWait(400);
    QImage image = widget.grab().toImage();
    // An alert is a window of its own: draw it over the middle as the window system would.
    if (auto* box = widget.findChild<QMessageBox*>(); box && box->isVisible()) {
        const QImage alert = box->grab().toImage();
        QPainter painter(&image);
        painter.drawImage(QPoint((image.width() - alert.width()) / 2, (image.height() - alert.height()) / 2), alert);
    }
    EXPECT_TRUE(image.save(QString::fromStdString((folder / name).string()))) << name;
}

}  // namespace tessaloom::edittitlestest
