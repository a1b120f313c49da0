/*
 * Checks how a widget scales an image to fit inside itself, keeping its proportions and centring
 * it, and that it paints nothing when image or view has no area. The drawing tests render the view
 * onto a transparent canvas and read single pixels of an image with four coloured quarters, so
 * position, scale and orientation are checked together. A table then feeds sizes straight to
 * fittedRect(), where fractions show that whole pixels would hide.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "Code/Common/UI/ImageHostView.h"

namespace tessaloom {
namespace {

// Four opaque colours with channels at 0 or 255 pass through the premultiplied format without
// rounding, so a probe can ask for an exact match.
const QColor kTopLeft(Qt::red);
const QColor kTopRight(Qt::green);
const QColor kBottomLeft(Qt::blue);
const QColor kBottomRight(Qt::yellow);

// Four coloured quarters, so a probe tells which corner of the image landed where: a flipped or
// mirrored draw shows the wrong colour.
QImage quarteredImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // A new QImage holds undefined pixels, so the four rectangles must cover all of it. For an odd
    // size the right and bottom quarters take the extra pixel: a width of 5 splits into 2 and 3.
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, kTopLeft);
    painter.fillRect(halfWidth, 0, width - halfWidth, halfHeight, kTopRight);
    painter.fillRect(0, halfHeight, halfWidth, height - halfHeight, kBottomLeft);
    painter.fillRect(halfWidth, halfHeight, width - halfWidth, height - halfHeight, kBottomRight);
    return image;
}

// What the view paints on a transparent canvas, without any background of its own: whatever stays
// transparent was left untouched.
QImage paintedBy(ImageHostView& view) {
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // The empty flags replace render()'s defaults, which would draw the window background too and
    // leave no untouched pixel to find. An empty region stands for the whole widget.
    view.render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
    return canvas;
}

struct Probe {
    int x;
    int y;
    std::optional<QColor> colour;  // none: untouched
};

// Checks with EXPECT, so one run reports every probe that is off, each with its position and the
// colour seen.
void expectProbes(const QImage& canvas, const std::vector<Probe>& probes) {
    for (const auto& probe : probes) {
        const QColor seen = canvas.pixelColor(probe.x, probe.y);
        const std::string where = "at " + std::to_string(probe.x) + "," + std::to_string(probe.y) + " saw " +
                                  seen.name(QColor::HexArgb).toStdString();
        // A probe with a colour compares all four channels. One without looks at alpha alone, as a
        // fully transparent pixel has no colour worth comparing.
        if (probe.colour) {
            EXPECT_EQ(seen.rgba(), probe.colour->rgba()) << where;
        } else {
            EXPECT_EQ(seen.alpha(), 0) << where;
        }
    }
}

TEST(ImageHostView, AWideFrameFillsTheWidthOfASquareViewCentredVertically) {
    ImageHostView view;
    view.resize(1000, 1000);
    // The probes keep a few pixels away from the fractional edges, where smoothing may blend
    // colours: y = 215 and 222 stand on either side of 218.75, and 778 and 785 on either side of
    // 781.25.
    view.setImage(quarteredImage(1920, 1080));
    // Scale 1000 / 1920: the frame is 1000 by 562.5, from y = 218.75 to 781.25.
    expectProbes(paintedBy(view), {
                                      {500, 5, std::nullopt},
                                      {500, 215, std::nullopt},
                                      {500, 785, std::nullopt},
                                      {500, 995, std::nullopt},
                                      {0, 222, kTopLeft},
                                      {999, 222, kTopRight},
                                      {250, 400, kTopLeft},
                                      {750, 400, kTopRight},
                                      {250, 600, kBottomLeft},
                                      {750, 600, kBottomRight},
                                      {0, 778, kBottomLeft},
                                      {999, 778, kBottomRight},
                                  });
}

TEST(ImageHostView, ATallFrameFillsTheHeightOfAWideViewCentredHorizontally) {
    ImageHostView view;
    view.resize(1000, 400);
    // The height limits the scale here: 1080 * 400 / 1920 = 225 wide, which leaves (1000 - 225) /
    // 2 = 387.5 on each side. The probes at 384 and 391, and at 609 and 616, stand on either side
    // of the two edges.
    view.setImage(quarteredImage(1080, 1920));
    // Scale 400 / 1920: the frame is 225 by 400, from x = 387.5 to 612.5.
    expectProbes(paintedBy(view), {
                                      {5, 200, std::nullopt},
                                      {384, 200, std::nullopt},
                                      {616, 200, std::nullopt},
                                      {995, 200, std::nullopt},
                                      {391, 0, kTopLeft},
                                      {609, 0, kTopRight},
                                      {391, 399, kBottomLeft},
                                      {609, 399, kBottomRight},
                                      {450, 150, kTopLeft},
                                      {550, 250, kBottomRight},
                                  });
}

TEST(ImageHostView, ASmallImageIsEnlargedToFit) {
    ImageHostView view;
    view.resize(300, 200);
    // The smaller of 300 / 30 = 10 and 200 / 10 = 20 must win; with 20 the image would be 600 wide
    // and overflow the view.
    view.setImage(quarteredImage(30, 10));
    // Scale 10: 300 by 100, from y = 50 to 150.
    expectProbes(paintedBy(view), {{150, 45, std::nullopt},
                                   {2, 52, kTopLeft},
                                   {297, 147, kBottomRight},
                                   {150, 155, std::nullopt}});
}

TEST(ImageHostView, NoImageOrANullImagePaintsNothing) {
    ImageHostView view;
    view.resize(200, 100);
    // Given the same size and format as the canvas from paintedBy(), so that comparing the two
    // images comes down to their pixels.
    QImage blank(view.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(paintedBy(view), blank) << "a new view holds no image";

    // An optional that holds a null image is not the same as an empty optional, so both ways to
    // have no picture are tried.
    view.setImage(QImage());
    EXPECT_EQ(paintedBy(view), blank);

    // A real picture in between shows that the view can paint at all; otherwise the check after
    // clearing would prove nothing.
    view.setImage(quarteredImage(20, 20));
    EXPECT_NE(paintedBy(view), blank);
    view.setImage(std::nullopt);
    EXPECT_EQ(paintedBy(view), blank) << "clearing the image clears the picture";
}

TEST(ImageHostView, FittedRectIsEmptyWhenEitherSideHasNoArea) {
    struct Case {
        QSizeF image;
        QSizeF bounds;
        QRectF expected;
    };
    // The first four cases have a fit. In the thin one the scale is 80 / 4000 = 0.02, so the image
    // is 0.02 wide at (120 - 0.02) / 2 = 59.99: less than a pixel, yet not empty. The others have
    // a zero or negative side and expect the default, null rectangle.
    const std::vector<Case> cases{
        {{1920, 1080}, {1000, 1000}, {0, 218.75, 1000, 562.5}},
        {{1080, 1920}, {1000, 400}, {387.5, 0, 225, 400}},
        {{100, 100}, {100, 100}, {0, 0, 100, 100}},
        {{1, 4000}, {120, 80}, {59.99, 0, 0.02, 80}},
        {{1920, 1080}, {0, 0}, {}},
        {{1920, 1080}, {0, 500}, {}},
        {{1920, 1080}, {500, 0}, {}},
        {{0, 0}, {500, 500}, {}},
        {{0, 1080}, {500, 500}, {}},
        {{1920, 0}, {500, 500}, {}},
        {{-10, 10}, {500, 500}, {}},
    };
    for (const auto& [image, bounds, expected] : cases) {
        const QRectF fitted = ImageHostView::fittedRect(image, bounds);
        const std::string label = std::to_string(image.width()) + "x" + std::to_string(image.height()) + " in " +
                                  std::to_string(bounds.width()) + "x" + std::to_string(bounds.height());
        // A QRectF is null only when width and height are both 0. An image fitted into 0 by 500
        // must therefore give 0 by 0, and a result of 0 by 500 would fail.
        if (expected.isNull()) {
            EXPECT_TRUE(fitted.isNull()) << label;
            continue;
        }
        EXPECT_NEAR(fitted.x(), expected.x(), 0.01) << label;
        EXPECT_NEAR(fitted.y(), expected.y(), 0.01) << label;
        EXPECT_NEAR(fitted.width(), expected.width(), 0.01) << label;
        EXPECT_NEAR(fitted.height(), expected.height(), 0.01) << label;
    }
}

TEST(ImageHostView, AViewWithoutAreaPaintsNothingForAnyImage) {
    for (const QSize size : {QSize(0, 0), QSize(0, 100), QSize(100, 0)}) {
        ImageHostView view;
        view.resize(size);
        view.setImage(quarteredImage(1920, 1080));
        // The canvas has a size of its own because one made from view.size(), as in paintedBy(),
        // would have no pixels to compare. This one would show any stray painting outside the
        // empty view.
        QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        view.render(&canvas, QPoint(), QRegion(), QWidget::RenderFlags());
        QImage blank(canvas.size(), canvas.format());
        blank.fill(Qt::transparent);
        EXPECT_EQ(canvas, blank) << size.width() << "x" << size.height();
    }
}

}  // namespace
}  // namespace tessaloom
