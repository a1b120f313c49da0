/*
 * Checks the arithmetic that turns a window size and a resolution into the preview's measures. The
 * preview takes 55% of the height, the canvas is fitted into that at 16:9 or 9:16, and the text
 * box is the canvas width less 22, but not below 0. Sizes that are zero, negative or not finite
 * must give an empty geometry. The render size takes no window size at all, only the resolution.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Modules/TitlesPreview/TitlesPreviewGeometry.h"

namespace tessaloom {
namespace {

using captions::Resolution;

TEST(TitlesPreviewGeometry, CanvasIsTheLargestFrameThatFitsTheAreaAndTheBoxIs22Narrower) {
    struct Row {
        const char* name;
        double width;
        double height;
        Resolution resolution;
        double canvasWidth;
        double canvasHeight;
        double boxWidth;
    };
    // At 1000 x 800 the area is 440 high, and a 16:9 canvas of that height is 782.2 wide, which
    // fits in 1000, so the height decides. At 400 wide the width decides, giving 400 x 225.
    const Row rows[] = {
        {"wide window: fitted by height", 1000, 800, Resolution::ultraHD, 440.0 * 16 / 9, 440, 440.0 * 16 / 9 - 22},
        {"narrow window: fitted by width", 400, 800, Resolution::ultraHD, 400, 225, 378},
        {"vertical in a wide window", 1000, 800, Resolution::verticalUltraHD, 247.5, 440, 225.5},
        {"vertical ignores the width", 50, 800, Resolution::verticalUltraHD, 247.5, 440, 225.5},
        {"a canvas narrower than the inset has no box", 20, 800, Resolution::ultraHD, 20, 11.25, 0},
        {"a corrupted resolution is the landscape frame", 1000, 800, static_cast<Resolution>(7), 440.0 * 16 / 9, 440,
         440.0 * 16 / 9 - 22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto geometry = TitlesPreviewGeometry::make(row.width, row.height, row.resolution);
        EXPECT_DOUBLE_EQ(geometry.previewHeight, row.height * 0.55);
        EXPECT_DOUBLE_EQ(geometry.canvasWidth, row.canvasWidth);
        EXPECT_DOUBLE_EQ(geometry.canvasHeight, row.canvasHeight);
        EXPECT_DOUBLE_EQ(geometry.boxWidth, row.boxWidth);
        // A box width of 0 does not make the geometry empty: the row that is 20 wide still has a
        // canvas of 20 x 11.25.
        EXPECT_FALSE(geometry.isEmpty());
    }
    // The figures as a person reads them.
    const auto wide = TitlesPreviewGeometry::make(1000, 800, Resolution::ultraHD);
    EXPECT_NEAR(wide.canvasWidth, 782.2, 0.05);
    EXPECT_NEAR(wide.boxWidth, 760.2, 0.05);
}

TEST(TitlesPreviewGeometry, NoAreaGivesAnEmptyCanvas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with everything, so a bare "width <= 0" test would let it through, and
    // infinity would pass such a test too.
    const std::pair<double, double> sizes[] = {{0, 800}, {1000, 0}, {-5, 800}, {1000, -1}, {nan, 800}, {1000, inf}};
    for (const auto& [width, height] : sizes) {
        for (const auto resolution : captions::allResolutions) {
            const auto geometry = TitlesPreviewGeometry::make(width, height, resolution);
            EXPECT_TRUE(geometry.isEmpty()) << width << " x " << height;
            EXPECT_EQ(geometry.canvasWidth, 0);
            EXPECT_EQ(geometry.boxWidth, 0);
        }
    }
}

TEST(TitlesPreviewGeometry, RendersAtTheExportFrame) {
    EXPECT_EQ(TitlesPreviewGeometry::canvasPixelSize(Resolution::ultraHD), (TitlesPreviewGeometry::PixelSize{3840, 2160}));
    EXPECT_EQ(TitlesPreviewGeometry::canvasPixelSize(Resolution::verticalUltraHD),
              (TitlesPreviewGeometry::PixelSize{2160, 3840}));
    EXPECT_EQ(TitlesPreviewGeometry::canvasPixelSize(static_cast<Resolution>(-3)),
              (TitlesPreviewGeometry::PixelSize{3840, 2160}));
}

}  // namespace
}  // namespace tessaloom
