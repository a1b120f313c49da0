#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <gtest/gtest.h>

#include "BaseKit/S3MediaResource.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Code/Common/UIKit/Contrast.h"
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
    EXPECT_EQ(box.palette().color(QPalette::Window), qt(NamedColors::grey5()));
    QApplication::setPalette(saved);
}

captions::Color kit(const QColor& color) { return {color.redF(), color.greenF(), color.blueF(), color.alphaF()}; }

TEST(DarkAppearance, EveryTextRoleReadsOnItsBackground) {
    struct Row {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    };
    const Row rows[] = {
        {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase}, {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::Link, QPalette::Base}, {QPalette::PlaceholderText, QPalette::Base},
    };
    for (const QPalette& palette : {darkPalette(), dialogPalette()}) {
        for (const auto& row : rows) {
            const auto background = kit(palette.color(QPalette::Active, row.background));
            EXPECT_GE(contrastRatio(kit(palette.color(QPalette::Active, row.text)), background), textContrast)
                << row.text << " on " << row.background;
            EXPECT_GE(contrastRatio(kit(palette.color(QPalette::Disabled, row.text)),
                                    kit(palette.color(QPalette::Disabled, row.background))),
                      shapeContrast)
                << "disabled " << row.text << " on " << row.background;
        }
    }
}

TEST(DarkAppearance, TheApplicationFontIsTheKitsBodyFace) {
    const QFont saved = QApplication::font();
    applyDarkAppearance();
    const QFont font = QApplication::font();
    EXPECT_EQ(font.family(), Font::body().family());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), Font::body().pixelSize() * 0.75) << "stock widgets scale it by its point size";
    if (kitFontsRegistered()) {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Source Sans Pro"));
    }
    QApplication::setFont(saved);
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
