// Qt's SVG library is loaded by the asset catalog's first picture, not at start-up. Each case runs in
// a process of its own, so this one sees a process that has drawn no picture yet.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSize>

#include "Code/Common/UI/AssetCatalog.h"
#include "tests/support/MappedLibraries.h"

namespace tessaloom {
namespace {

TEST(AssetCatalogOnDemand, QtSvgIsMappedFromTheFirstPictureOn) {
    EXPECT_FALSE(testsupport::isMapped("/libQt6Svg.so"));
    EXPECT_FALSE(testsupport::isMapped("/libtessaloom-svg.so"));
    EXPECT_TRUE(AssetCatalog::contains("iconCross"));
    EXPECT_FALSE(testsupport::isMapped("/libQt6Svg.so")) << "knowing the names draws nothing";

    const QImage picture = AssetCatalog::pixmap("iconCross", QSize(24, 24), QColor(255, 0, 0)).toImage();
    EXPECT_TRUE(testsupport::isMapped("/libtessaloom-svg.so"));
    EXPECT_TRUE(testsupport::isMapped("/libQt6Svg.so"));
    int red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) red += picture.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
    }
    EXPECT_GT(red, 0) << "the picture is drawn, in its tint";
}

}  // namespace
}  // namespace tessaloom
