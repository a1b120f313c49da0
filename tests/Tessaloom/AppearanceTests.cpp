#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

#include "BaseKit/S3MediaResource.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Tessaloom/ScreenScale.h"

namespace tessaloom {
namespace {

QColor qt(const captions::Color& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

TEST(DarkAppearance, IsFusionWithTheKitsColours) {
    const QPalette saved = QApplication::palette();
    applyDarkAppearance();
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), qt(NamedColors::tlBackground()));
    EXPECT_EQ(palette.color(QPalette::WindowText), qt(NamedColors::white()));
    EXPECT_EQ(palette.color(QPalette::Highlight), qt(NamedColors::tlPrimary()));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), qt(NamedColors::grey50()));
    // Dark means light text on a dark window.
    EXPECT_LT(palette.color(QPalette::Window).lightness(), 64);
    EXPECT_GT(palette.color(QPalette::Text).lightness(), 192);
    // Message boxes are raised above the window's background.
    QMessageBox box;
    box.ensurePolished();
    EXPECT_EQ(box.palette().color(QPalette::Window), qt(NamedColors::quaternary()));
    QApplication::setPalette(saved);
}

TEST(ScreenScale, TheMediaResourcesAskThePrimaryScreen) {
    installScreenScaleProvider();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(primaryScreenScale(), screen->devicePixelRatio());
    EXPECT_DOUBLE_EQ(basekit::S3MediaResource::screenScale(), screen->devicePixelRatio());
    basekit::S3MediaResource::setScreenScaleProvider({});
}

}  // namespace
}  // namespace tessaloom
