// The window's desktop conventions: its icon, the File menu, the start size on small and scaled
// screens, About, and a later launch bringing a minimised window forward.
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "Platform/FakeUpdater.h"
#include "Tessaloom/AboutDialog.h"
#include "Tessaloom/MainWindow.h"

namespace tessaloom {
namespace {

// Each call builds a new view model over its own fake updater, so no updater state passes from one
// window to the next.
std::shared_ptr<UpdaterViewModel> idleUpdater() {
    return std::make_shared<UpdaterViewModel>(std::make_shared<platform::FakeUpdater>());
}

// The window icon is the SVG drawn at build time at the sizes the X11 window icon carries: each one
// is there, at its own size, and shows the SVG's picture (its opaque tile, its clear corners).
TEST(MainWindow, WindowIconRenditionsShowTheScalableIconAtEachSize) {
    // The SVG icon serves as the reference: the renditions are compared with what it draws now, so
    // a redrawn SVG with stale renditions fails on colour.
    const QIcon icon = MainWindow::applicationIcon();
    const QIcon scalable = MainWindow::scalableApplicationIcon();
    const QList<QSize> expected{QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(128, 128)};
    // The comparison includes the order. It also catches a missing size, which the loop could miss
    // because QIcon can scale a larger rendition down.
    EXPECT_EQ(icon.availableSizes(), expected);
    for (const QSize& size : expected) {
        // Both images are brought to the same 32-bit format with alpha, so their pixels compare
        // directly.
        const QImage rendition = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = scalable.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        // Stops here on a wrong size, since the pixel positions below are worked out from the
        // expected one.
        ASSERT_EQ(rendition.size(), size);
        EXPECT_EQ(qAlpha(rendition.pixel(0, 0)), 0) << size.width();
        // The sample sits on the vertical centre line, a sixteenth of the height plus one pixel
        // above the bottom edge: (8, 14) at size 16 and (64, 119) at size 128.
        EXPECT_EQ(qAlpha(rendition.pixel(size.width() / 2, size.height() - size.height() / 16 - 1)), 255) << size.width();
        // Inside the tile's gradient, away from every stroke.
        const QColor expectedColor = drawn.pixelColor(size.width() / 4, size.height() / 2);
        // Each channel may differ by 2, which leaves room for small rounding differences between
        // the two drawings.
        const QColor actualColor = rendition.pixelColor(size.width() / 4, size.height() / 2);
        EXPECT_NEAR(actualColor.red(), expectedColor.red(), 2) << size.width();
        EXPECT_NEAR(actualColor.green(), expectedColor.green(), 2) << size.width();
        EXPECT_NEAR(actualColor.blue(), expectedColor.blue(), 2) << size.width();
    }
}

TEST(MainWindow, HasItsOwnIconAndAFileMenuWithCloseWindowAndQuit) {
    MainWindow window(idleUpdater());
    EXPECT_FALSE(window.windowIcon().isNull());
    // A QIcon that is not null may still have nothing to draw, so a pixmap is requested as well.
    EXPECT_FALSE(MainWindow::applicationIcon().pixmap(64, 64).isNull()) << "the icon is embedded and drawable";
    const auto menus = window.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    // Must hold before front() below, which is undefined on an empty list.
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(window.menuBar()->actions().front()->menu()->objectName(), QStringLiteral("fileMenu")) << "File comes first";
    EXPECT_EQ(window.closeWindowAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_EQ(window.quitAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Close Window is triggered, while Quit is checked by its shortcut alone. The window lives on
    // the stack, so closing has to hide it and not delete it.
    window.closeWindowAction()->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST(MainWindow, StartSizeFitsTheAvailableArea) {
    struct Row {
        const char* name;
        QSize available;
        QSize expected;
    };
    // Width and height are limited separately: 1366x728 gives min(1280, 1366) by min(800, 728), so
    // 1280x728. At 720x450 the available area wins even over the minimum. The empty braces make an
    // invalid QSize (-1, -1), which stands for an unknown screen.
    const QSize preferred(1280, 800), minimum(1110, 680);
    const Row rows[] = {
        {"a large screen gets the preferred size", {2560, 1400}, {1280, 800}},
        {"a laptop's 1366x728 keeps the width it has", {1366, 728}, {1280, 728}},
        {"just the minimum", {1110, 680}, {1110, 680}},
        {"a 1440x900 screen at scale 2 is 720x450 logical: never larger", {720, 450}, {720, 450}},
        {"an unknown screen gets the preferred size", {}, {1280, 800}},
    };
    for (const auto& row : rows) EXPECT_EQ(MainWindow::startSize(preferred, minimum, row.available), row.expected) << row.name;
}

TEST(MainWindow, BringToFrontRestoresAMinimisedWindowAndActivatesIt) {
    MainWindow window(idleUpdater());
    QWidget other;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    // A second window takes the activation, so that the active state checked at the end has to
    // come from bringToFront.
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    // Without a window that is really minimised, the checks below would pass even if bringToFront
    // did nothing.
    ASSERT_TRUE(window.isMinimized());

    window.bringToFront();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    // Activation can arrive later through the event loop, so the test waits for it before reading
    // isActiveWindow.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.isActiveWindow());
}

TEST(AboutDialog, ShowsNameVersionIconAndTheBundledLicences) {
    AboutDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Looks a label up by object name. A missing label gives an empty string, so the expectation
    // on its text fails instead of the test crashing.
    const auto text = [&](const char* name) {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    EXPECT_EQ(text("aboutName"), QStringLiteral("Tessaloom"));
    EXPECT_TRUE(text("aboutVersion").startsWith(QStringLiteral("Version "))) << text("aboutVersion").toStdString();
    EXPECT_TRUE(text("aboutLicences").contains(QStringLiteral("SIL Open Font License")));
    EXPECT_TRUE(text("aboutLicences").contains(QStringLiteral("GNU Lesser General Public License")));
    auto* icon = dialog.findChild<QLabel*>(QStringLiteral("aboutIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_GE(dialog.width(), 360);
    // Leaves a picture in the build directory for a person to look at; a failed save does not fail
    // the test.
    dialog.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/about.png"));
}

}  // namespace
}  // namespace tessaloom
