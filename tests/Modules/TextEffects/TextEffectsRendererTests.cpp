/*
 * Renders titles and judges the pictures by their pixels. Props come from faceOnly(), nothingOn()
 * or everyEffect(), renderOrFail() draws them with the shared renderer, and alphaStats() reduces a
 * frame to its total alpha, centroid and bounds, which are compared with arithmetic or with
 * another render. The tests of edits use renderers of their own instead, one with a past and one
 * without. Position and font size are frame units that scale with the frame's height, but a fixed
 * box is measured in pixels; position has y up, while pixel rows count downwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stop_token>
#include <string>
#include <vector>

#include <QColor>
#include <QPainter>

#include "Modules/TextEffects/Renderer/ImageFx.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"
#include "RendererTestSupport.h"

namespace tessaloom {
namespace {

using testing::alphaStats;
using testing::faceOnly;
using testing::nothingOn;

// Here a frame unit is 2 pixels. The small frame below has a sixteenth of the pixels, which keeps
// the many renders of this suite cheap.
const QSize kFrame4K(3840, 2160);
const QSize kSmall(960, 540);  // s = 0.5

QImage renderOrFail(const TextEffectsRenderer::Props& props, QSize size) {
    const auto frame = testing::sharedRenderer().render(props, size);
    // ASSERT can't be used in a function that returns a value. The failure is recorded, and the
    // null image returned instead gives empty stats, so the caller can go on.
    EXPECT_TRUE(frame.has_value());
    return frame.value_or(QImage());
}

// Each case has a different reason to draw nothing: all effects off, an outline without width, one
// without opacity, a disabled glow with otherwise visible values, and a face whose text has no
// size.
TEST(TextEffectsRenderer, NothingEnabledLeavesEveryPixelTransparent) {
    std::vector<TextEffectsRenderer::Props> cases;
    cases.push_back(nothingOn("Nothing"));
    auto widthZero = nothingOn("Outline");
    widthZero.outlineEffect = {.isEnabled = true, .opacity = 100, .width = 0};
    cases.push_back(widthZero);
    auto opacityZero = nothingOn("Outline");
    opacityZero.outlineEffect = {.isEnabled = true, .opacity = 0, .width = 5};
    cases.push_back(opacityZero);
    auto glowOff = nothingOn("Glow");
    glowOff.glowEffect = {.isEnabled = false, .opacity = 100, .blur = 4, .radius = 4};
    cases.push_back(glowOff);
    auto sizeZero = faceOnly("Size zero");
    sizeZero.fontSize = 0;
    cases.push_back(sizeZero);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const QImage frame = renderOrFail(cases[i], kSmall);
        // A null image also has a total of 0, so the size is checked to tell a transparent frame
        // from a missing one.
        EXPECT_EQ(frame.size(), kSmall);
        EXPECT_EQ(alphaStats(frame).total, 0) << "case " << i;
    }
}

TEST(TextEffectsRenderer, PositionMovesTheTitleInFrameUnitsWithYUp) {
    const auto centred = alphaStats(renderOrFail(faceOnly("HOH"), kFrame4K));
    ASSERT_GT(centred.total, 0);
    // "HOH" reads the same from both sides, so its ink balances on the frame's middle column.
    EXPECT_NEAR(centred.centroid.x(), 1920, 3);
    // The ink's middle is near the text bounds' middle; ascent and descent differ by a few percent.
    EXPECT_NEAR(centred.centroid.y(), 1080, 40);

    auto movedRight = faceOnly("HOH");
    movedRight.position.x = 100;
    const auto right = alphaStats(renderOrFail(movedRight, kFrame4K));
    // 100 frame units are 200 pixels at this height. The other axis must stay where it was, which
    // would show a mix-up of x and y.
    EXPECT_NEAR(right.centroid.x() - centred.centroid.x(), 200, 1);
    EXPECT_NEAR(right.centroid.y(), centred.centroid.y(), 0.5);

    auto movedUp = faceOnly("HOH");
    movedUp.position.y = 100;
    const auto up = alphaStats(renderOrFail(movedUp, kFrame4K));
    // Negative because up in the title's position is towards smaller rows in the picture.
    EXPECT_NEAR(up.centroid.y() - centred.centroid.y(), -200, 1);
    EXPECT_NEAR(up.centroid.x(), centred.centroid.x(), 0.5);
}

TEST(TextEffectsRenderer, DepthScalesAboutTheCentreAndMinusAThousandVanishes) {
    const auto plain = alphaStats(renderOrFail(faceOnly("HOH"), kSmall));
    auto nearer = faceOnly("HOH");
    // The depths tried here fit a scale of (1000 + z) / 1000: 0 leaves the size alone, 1000
    // doubles it and -1000 brings it to 0.
    nearer.position.z = 1000;
    const auto doubled = alphaStats(renderOrFail(nearer, kSmall));
    EXPECT_NEAR(doubled.bounds.width(), 2.0 * plain.bounds.width(), 3);
    EXPECT_NEAR(doubled.bounds.height(), 2.0 * plain.bounds.height(), 3);
    // About the frame's centre: each point's distance from it doubles.
    EXPECT_NEAR(doubled.centroid.x() - 480, 2 * (plain.centroid.x() - 480), 1.5);
    // The ink isn't exactly centred vertically, which makes this a real check: a centroid at y
    // 266, 4 above the middle, has to move to 262. Scaling about the text's own middle would leave
    // it at 266.
    EXPECT_NEAR(doubled.centroid.y() - 270, 2 * (plain.centroid.y() - 270), 1.5);

    auto gone = faceOnly("HOH");
    gone.position.z = -1000;
    // The box is added so that the test covers both layers: it has to vanish along with the
    // glyphs.
    gone.textBackgroundColor = captions::Color{1, 0, 0, 1};
    EXPECT_EQ(alphaStats(renderOrFail(gone, kSmall)).total, 0);
}

TEST(TextEffectsRenderer, AFixedBoxIsCentredWithItsExactWidthAndColour) {
    auto props = nothingOn("Box");
    props.textBackgroundColor = captions::Color{1, 0, 0, 1};
    // Pixels, not frame units: the box runs from 1920 - 250 = 1670 up to but not including 2170,
    // although the scale factor here is 2.
    props.textBackgroundWidth = 500;
    const QImage frame = renderOrFail(props, kFrame4K);
    // No height is set, so the box takes the text's. The text itself isn't drawn, but it is still
    // laid out and measured.
    const double textHeight = TextEffectsRenderer::makeLayout(props, kFrame4K).textBounds.height();
    const int middle = 1080;
    // The pixels on both sides of each edge are compared, fully clear outside and fully red
    // inside, so a box shifted by a fraction of a pixel, with soft edges, would fail.
    EXPECT_EQ(frame.pixelColor(1669, middle).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(1670, middle).rgba(), QColor(255, 0, 0).rgba());
    EXPECT_EQ(frame.pixelColor(2169, middle).rgba(), QColor(255, 0, 0).rgba());
    EXPECT_EQ(frame.pixelColor(2170, middle).alpha(), 0);
    const auto box = alphaStats(frame).bounds;
    EXPECT_EQ(box.left(), 1670);
    EXPECT_EQ(box.right(), 2169);
    EXPECT_NEAR(box.height(), textHeight, 1.5) << "as tall as the text bounds";
}

TEST(TextEffectsRenderer, RoundCornersLeaveTheCornerPixelTransparent) {
    auto props = nothingOn("Box");
    props.textBackgroundColor = captions::Color{0, 0, 1, 1};
    props.textBackgroundWidth = 400;
    props.textBackgroundHeight = 200;
    props.textBackgroundCornerRadius = 100;
    const QImage frame = renderOrFail(props, kFrame4K);
    // The box spans x 1720..2119 and y 980..1179; its radius is capped at 100.
    EXPECT_EQ(frame.pixelColor(1720, 980).alpha(), 0);
    // The corner's circle is centred on (1820, 1080) with radius 100. This pixel's middle is 79.5
    // away from it along each axis, about 112 in a straight line, so it is outside.
    EXPECT_EQ(frame.pixelColor(1740, 1000).alpha(), 0) << "still outside the quarter circle";
    EXPECT_EQ(frame.pixelColor(1920, 980).alpha(), 255) << "the top edge's middle is straight";
    // At this radius the left side is a half circle that touches the box's edge only at
    // mid-height, so the test looks one pixel further in, past the partly covered tip.
    EXPECT_EQ(frame.pixelColor(1721, 1080).alpha(), 255);
    EXPECT_EQ(frame.pixelColor(1920, 1080).rgba(), QColor(0, 0, 255).rgba());
}

TEST(TextEffectsRenderer, TheAutomaticBoxHugsTheWidestLinePlusTheMargin) {
    using Alignment = captions::TextStyle::TextAlignment;
    for (const Alignment alignment : {Alignment::center, Alignment::left, Alignment::right}) {
        auto props = nothingOn("Short\nThe widest line\nMid");
        props.alignment = alignment;
        props.textBackgroundColor = captions::Color{0, 1, 0, 1};
        const auto layout = TextEffectsRenderer::makeLayout(props, kSmall);
        double widest = 0;
        // Measured from the layout, since the width depends on the font; the box is compared with
        // the same lines that the renderer places.
        for (const auto& line : layout.lines) widest = std::max(widest, line.width);
        const double margin = 50 * 0.12;  // a point size of 100 x 0.5
        double edge = 0;
        // For left alignment the edge stays 0. With a widest line of 200, center gives 380 and a
        // box from 374 to 586, and right gives 760 and a box from 754 that stops at 960.
        if (alignment == Alignment::center) edge = (960 - widest) / 2;
        if (alignment == Alignment::right) edge = 960 - widest;
        const auto box = alphaStats(renderOrFail(props, kSmall)).bounds;
        // The margin may reach past the frame, where nothing can be seen, so the expected edges
        // are clamped to it.
        const double left = std::max(0.0, edge - margin);
        const double right = std::min(960.0, edge + widest + margin);
        EXPECT_NEAR(box.left(), left, 1) << int(alignment);
        // QRect::right() is the last column inside, so 1 is added to compare it with an edge.
        EXPECT_NEAR(box.right() + 1, right, 1) << int(alignment);
        EXPECT_NEAR(box.top(), layout.textBounds.top() - margin, 1) << int(alignment);
        EXPECT_NEAR(box.bottom() + 1, layout.textBounds.bottom() + margin, 1) << int(alignment);
    }
}

TEST(TextEffectsRenderer, TheDropShadowMovesByItsDistanceInTheDirectionOfItsAngle) {
    // The shadow has the face's shape, so with no blur the distance between the two centroids is
    // exactly its offset.
    const auto face = alphaStats(renderOrFail(faceOnly("HOH"), kSmall));
    struct Case {
        double angle;
        double dx;
        double dy;
    };
    // Angle 90 means up, hence the negative dy. At 960 x 540 a distance of 30 moves the shadow by
    // 30 pixels, whereas a position of 30 would move the title by 15.
    for (const Case c : {Case{0, 30, 0}, Case{90, 0, -30}, Case{180, -30, 0}}) {
        auto props = nothingOn("HOH");
        props.dropShadowEffect = {.isEnabled = true, .color = captions::Color::black(), .opacity = 100,
                                  .blur = 0, .distance = 30, .angle = c.angle};
        const auto shadow = alphaStats(renderOrFail(props, kSmall));
        EXPECT_NEAR(shadow.centroid.x() - face.centroid.x(), c.dx, 0.6) << c.angle;
        EXPECT_NEAR(shadow.centroid.y() - face.centroid.y(), c.dy, 0.6) << c.angle;
    }
}

TEST(TextEffectsRenderer, WhatAnEffectPushesOutOfTheFrameIsLost) {
    auto props = nothingOn("HOH");
    props.dropShadowEffect = {.isEnabled = true, .color = captions::Color::black(), .opacity = 100, .blur = 0,
                              .distance = 2000, .angle = 0};
    EXPECT_EQ(alphaStats(renderOrFail(props, kSmall)).total, 0);

    // Halfway out: the shadow is cut at the frame's right edge, not wrapped or squeezed.
    props.dropShadowEffect.distance = 480;
    const auto face = alphaStats(renderOrFail(faceOnly("HOH"), kSmall));
    const auto cut = alphaStats(renderOrFail(props, kSmall));
    EXPECT_GT(cut.total, 0);
    EXPECT_LT(cut.total, face.total);
    EXPECT_EQ(cut.bounds.right(), 959);
    // The left end shows the full shift of 480 while the right end stops at column 959: the shape
    // is moved and then cut, not scaled down to fit.
    EXPECT_EQ(cut.bounds.left(), face.bounds.left() + 480);
}

TEST(TextEffectsRenderer, AGlowWithoutRadiusOrBlurIsAnUnblurredTintedCopy) {
    auto glowProps = nothingOn("Glow");
    glowProps.glowEffect = {.isEnabled = true, .color = {1, 0.5, 0, 1}, .opacity = 100, .blur = 0, .radius = 0};
    auto faceProps = faceOnly("Glow");
    faceProps.faceEffect.color = {1, 0.5, 0, 1};
    const QImage glow = renderOrFail(glowProps, kSmall);
    const QImage face = renderOrFail(faceProps, kSmall);
    // The largest difference in alpha between glow and face at any pixel; two levels are allowed
    // for rounding in the different drawing paths.
    int worst = 0;
    for (int y = 0; y < glow.height(); ++y) {
        for (int x = 0; x < glow.width(); ++x) {
            worst = std::max(worst, std::abs(qAlpha(glow.pixel(x, y)) - qAlpha(face.pixel(x, y))));
        }
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(alphaStats(glow).total, 0);
    // Every fully covered pixel has the glow's own colour, channels in their places.
    int opaque = 0;
    for (int y = 0; y < glow.height(); ++y) {
        for (int x = 0; x < glow.width(); ++x) {
            const QColor seen = glow.pixelColor(x, y);
            // Only opaque pixels are compared by colour. At lower alpha the premultiplied channels
            // lose precision, and turning them back could miss the tint by more than the
            // tolerance.
            if (seen.alpha() != 255) continue;
            ++opaque;
            ASSERT_EQ(seen.red(), 255) << x << "," << y;
            // Half of 255 is 127.5, so 127, 128 and 129 are accepted. Swapped red and blue would
            // fail on the lines around this one.
            ASSERT_NEAR(seen.green(), 128, 1) << x << "," << y;
            ASSERT_EQ(seen.blue(), 0) << x << "," << y;
        }
    }
    // Without this the colour checks would pass on a picture that has no opaque pixel at all.
    EXPECT_GT(opaque, 100);

    glowProps.glowEffect.radius = 10;
    EXPECT_GT(alphaStats(renderOrFail(glowProps, kSmall)).total, alphaStats(glow).total * 1.5) << "a radius grows it";
}

TEST(TextEffectsRenderer, TheOutlineStrokesAroundTheGlyphsWithoutFillingThem) {
    auto props = nothingOn("O");
    // Large enough, at 150 pixels, for the letter's hole to stay open with a thin stroke on its
    // inner edge.
    props.fontSize = 300;
    props.outlineEffect = {.isEnabled = true, .color = {1, 1, 1, 1}, .opacity = 100, .blur = 0, .width = 2};
    const QImage frame = renderOrFail(props, kSmall);
    const auto stats = alphaStats(frame);
    ASSERT_GT(stats.total, 0);
    // The middle of the "O" stays empty: a stroke, not a fill.
    EXPECT_EQ(qAlpha(frame.pixel(int(stats.centroid.x()), int(stats.centroid.y()))), 0);
}

// An alpha mask of the frame: 255 where its alpha is at least `threshold`.
imagefx::Buffer alphaMaskOf(const QImage& frame, int threshold) {
    // One channel, so each pixel is a single value and two masks of the same size can be compared
    // index by index.
    imagefx::Buffer mask = imagefx::Buffer::make(frame.width(), frame.height(), 1);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) mask.pixel(x, y)[0] = qAlpha(frame.pixel(x, y)) >= threshold ? 255 : 0;
    }
    return mask;
}

TEST(TextEffectsRenderer, OutlinesHaveRoundJoinsWithoutSpikesAtSharpCorners) {
    // Sharp corners of "W", "k", "v": a mitred join reaches out up to twice the half-width there. Every
    // outline pixel must lie within the half-width (and a pixel of antialiasing) of the glyphs, for a
    // stroke the painter draws and for one wide enough to come from the mask's distances.
    struct Case {
        double width;      // frame units; at 960 x 540 the stroke is this many pixels wide
        double halfWidth;  // pixels
    };
    // At half-widths 10 and 45 the glyphs are grown by 12 and 47 pixels. A mitred corner could
    // reach about 20 and 90, well outside, so a spike can't hide in the two pixels of slack.
    for (const Case c : {Case{20, 10}, Case{90, 45}}) {
        auto outline = nothingOn("Wkv");
        outline.fontSize = 400;
        outline.outlineEffect = {.isEnabled = true, .color = {1, 1, 1, 1}, .opacity = 100, .blur = 0, .width = c.width};
        auto face = faceOnly("Wkv");
        face.fontSize = 400;
        const QImage stroked = renderOrFail(outline, kSmall);
        // The glyph mask takes pixels that are at least half covered, close to the true contour,
        // while the stroke mask below takes even the faintest one, so no stray pixel is
        // overlooked.
        const imagefx::Buffer glyphs = alphaMaskOf(renderOrFail(face, kSmall), 128);
        const imagefx::Buffer reach = imagefx::dilate(glyphs, c.halfWidth + 2);
        const imagefx::Buffer stroke = alphaMaskOf(stroked, 1);
        int outside = 0;
        int strokePixels = 0;
        for (std::size_t i = 0; i < stroke.data.size(); ++i) {
            strokePixels += stroke.data[i] != 0 ? 1 : 0;
            outside += stroke.data[i] != 0 && reach.data[i] == 0 ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << "width " << c.width;
        // And the band is there all round: about perimeter x width.
        EXPECT_GT(strokePixels, 20000) << "width " << c.width;
    }
}

TEST(TextEffectsRenderer, ValuesFarBeyondTheFrameStillGiveTheirPicture) {
    // An outline wider than the frame covers all of it; a glow radius beyond it fills it too; a shadow
    // moved beyond it leaves nothing; text far longer than the frame still fills its part of it.
    auto outline = nothingOn("W");
    outline.outlineEffect = {.isEnabled = true, .color = {1, 1, 1, 1}, .opacity = 100, .blur = 0, .width = 1e6};
    const QImage covered = renderOrFail(outline, kSmall);
    EXPECT_EQ(qAlpha(covered.pixel(0, 0)), 255);
    // The first and the last pixel lie at opposite corners, so a band that reached only one side
    // of the frame would fail here.
    EXPECT_EQ(qAlpha(covered.pixel(959, 539)), 255);

    auto glow = nothingOn("W");
    glow.glowEffect = {.isEnabled = true, .color = {1, 1, 1, 1}, .opacity = 100, .blur = 0, .radius = 1e7};
    const QImage glowing = renderOrFail(glow, kSmall);
    EXPECT_EQ(qAlpha(glowing.pixel(0, 0)), 255);

    auto shadow = nothingOn("W");
    shadow.dropShadowEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 100, .blur = 0, .distance = 1e9,
                               .angle = 0};
    EXPECT_EQ(alphaStats(renderOrFail(shadow, kSmall)).total, 0);

    // Each far longer than the frame (the benchmark renders ten times as much).
    const auto oneLine = alphaStats(renderOrFail(faceOnly(std::string(20000, 'H')), kSmall));
    EXPECT_LT(oneLine.bounds.left(), 30) << "edge to edge";
    EXPECT_GT(oneLine.bounds.right(), 930) << "edge to edge";
    std::string manyLines;
    // The block of lines is centred too, so its first and last lines lie far outside; what shows
    // has to come from the middle.
    for (int i = 0; i < 2000; ++i) manyLines += "Line\n";
    const auto lines = alphaStats(renderOrFail(faceOnly(manyLines), kSmall));
    EXPECT_LT(lines.bounds.top(), 30) << "top to bottom";
    EXPECT_GT(lines.bounds.bottom(), 510) << "top to bottom";
}

TEST(TextEffectsRenderer, AStopRequestedGivesNoFrame) {
    std::stop_source stop;
    // Requested before the render starts, so the result doesn't depend on timing.
    stop.request_stop();
    auto props = faceOnly("Stopped");
    props.glowEffect = {.isEnabled = true, .color = {1, 1, 1, 1}, .opacity = 100, .blur = 10, .radius = 10};
    EXPECT_FALSE(testing::sharedRenderer().render(props, kSmall, stop.get_token()).has_value());
    // The same props with a token on which no stop is requested. It also shows that the abandoned
    // render left the shared renderer usable.
    EXPECT_TRUE(testing::sharedRenderer().render(props, kSmall, std::stop_source().get_token()).has_value());
}

TEST(TextEffectsRenderer, OverlappingGlyphsAndStrokesAreDrawnOnceAndHolesStayOpen) {
    // Glyphs pushed into each other by negative tracking: a translucent face or outline must not
    // darken where they overlap, as if the text were drawn in one go.
    auto face = faceOnly("AVAVA WAW");
    face.tracking = -30;
    // Half opacity is an alpha of about 128. Where two glyphs overlapped and were blended one
    // after the other it would reach 0.5 + 0.5 x 0.5 = 0.75, or 191, which the limit of 129
    // catches.
    face.faceEffect.opacity = 50;
    auto outline = nothingOn("AVAVA WAW");
    outline.tracking = -30;
    outline.outlineEffect = {.isEnabled = true, .color = {1, 1, 1, 1}, .opacity = 50, .blur = 0, .width = 4};
    for (const auto& props : {face, outline}) {
        const QImage frame = renderOrFail(props, kSmall);
        int highest = 0;
        int halfCovered = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const int alpha = qAlpha(frame.pixel(x, y));
                highest = std::max(highest, alpha);
                // Counts the pixels that reach full coverage at this opacity. Without a minimum
                // number of them, a picture too faint or empty would pass the upper limit.
                halfCovered += alpha >= 126 ? 1 : 0;
            }
        }
        EXPECT_LE(highest, 129) << (props.faceEffect.isEnabled ? "face" : "outline");
        EXPECT_GT(halfCovered, 500) << (props.faceEffect.isEnabled ? "face" : "outline");
    }

    auto ring = faceOnly("O");
    ring.fontSize = 300;
    const QImage frame = renderOrFail(ring, kSmall);
    const auto stats = alphaStats(frame);
    // Checked first, because without ink the centroid would be the default (0, 0) and the pixel
    // there would be empty for the wrong reason.
    ASSERT_GT(stats.total, 0);
    EXPECT_EQ(qAlpha(frame.pixel(int(stats.centroid.x()), int(stats.centroid.y()))), 0) << "the hole is not filled";
}

TEST(TextEffectsRenderer, EveryFrameStartsTransparentWhateverTheFramesBeforeItShowed) {
    // Frames of one size are reused once their pictures are gone; nothing of an earlier title may
    // show through, wherever it was placed and however it was scaled, nor what a caller drew into
    // its picture.
    auto busy = faceOnly("Earlier\ntitle");
    busy.textBackgroundColor = captions::Color{1, 0, 0, 1};
    busy.glowEffect = {.isEnabled = true, .color = {0, 1, 0, 1}, .opacity = 100, .blur = 30, .radius = 20};
    busy.dropShadowEffect = {.isEnabled = true, .color = {0, 0, 1, 1}, .opacity = 100, .blur = 10, .distance = 40,
                             .angle = 30};
    std::vector<TextEffectsRenderer::Props> earlier;
    earlier.push_back(busy);
    // Each entry is a copy, so the three titles differ only in place: centred, then moved by whole
    // pixels (150 right and 75 down), then moved by fractions and enlarged 1.7 times.
    busy.position = {300, -150, 0};
    earlier.push_back(busy);
    busy.position = {-120.5, 33.3, 700};
    earlier.push_back(busy);
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        {
            // The picture lives only in this inner block. It has to be gone before the next
            // render, or its frame would still be in use and the reuse would not be tested.
            auto shown = testing::sharedRenderer().render(earlier[i], kSmall);
            ASSERT_TRUE(shown.has_value());
            ASSERT_GT(alphaStats(*shown).total, 0);
            if (i == 0) {
                QPainter scribble(&*shown);
                // Fills all of the frame, including parts the title never touched, so clearing
                // only the title's own area would leave magenta behind.
                scribble.fillRect(shown->rect(), Qt::magenta);
            }
        }
        // An empty title draws nothing itself, so any alpha found here was left by the frame
        // before.
        EXPECT_EQ(alphaStats(renderOrFail(nothingOn("Nothing"), kSmall)).total, 0) << "after title " << i;
    }
}

TEST(TextEffectsRenderer, CompositingLayersGivesThePixelsQtBlendsThemTo) {
    // Every pair of a premultiplied source and destination over a spread of alphas and colours, in runs
    // long enough for the vector path and its remainder, against Qt's own source-over.
    std::vector<QRgb> sources;
    std::vector<QRgb> targets;
    // Takes both ends of the range with their neighbours, and 127 and 128 around the middle, where
    // rounding in a blend is most likely to go wrong.
    for (int alpha : {0, 1, 2, 64, 127, 128, 200, 254, 255}) {
        for (int level : {0, 1, 100, 255}) {
            const int c = level * alpha / 255;
            // Premultiplied channels may not exceed alpha, and these don't: alpha 200 with level
            // 100 gives c = 78, green 39 and blue 200 - 26 = 174. The three channels differ, so
            // swapped ones are noticed.
            sources.push_back(qRgba(c, c / 2, alpha - c / 3, alpha));
        }
    }
    for (int alpha : {0, 3, 90, 180, 255}) targets.push_back(qRgba(alpha, alpha / 3, alpha / 2, alpha));
    // 9 alphas x 4 levels make 36 sources, so a row has 39 pixels: nine groups of four and three
    // left over.
    const int width = int(sources.size()) + 3;  // not a multiple of four
    QImage source(width, int(targets.size()), QImage::Format_ARGB32_Premultiplied);
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // Each row goes through all the sources over a single target, and there is a row for
            // each target, so every pair meets. The last three pixels repeat the first sources.
            source.setPixel(x, y, sources[std::size_t(x) % sources.size()]);
            target.setPixel(x, y, targets[std::size_t(y)]);
        }
    }
    // QImage shares its pixels until one copy is written to, so painting on this one leaves the
    // target unchanged for the second blend.
    QImage byQt = target;
    QPainter painter(&byQt);
    painter.drawImage(0, 0, source);
    painter.end();
    for (int y = 0; y < target.height(); ++y) {
        // Blends into the target's own row. The comparison below is exact, so a difference of one
        // level in any channel fails.
        imagefx::compositeOver(target.scanLine(y), source.constScanLine(y), std::size_t(width));
    }
    EXPECT_EQ(target, byQt);
}

// A title with every effect, for renders that follow one another.
TextEffectsRenderer::Props everyEffect(const std::string& text) {
    // Keeps the white face from faceOnly(), so box, shadow, glow, outline and face are all drawn,
    // and an edit to one of them leaves the others to be compared too.
    auto props = faceOnly(text);
    props.textBackgroundColor = captions::Color{0.1, 0.1, 0.3, 0.7};
    props.textBackgroundCornerRadius = 20;
    props.outlineEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 100, .blur = 2, .width = 3};
    props.dropShadowEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 80, .blur = 8, .distance = 12,
                              .angle = -45};
    props.glowEffect = {.isEnabled = true, .color = {1, 0.8, 0, 1}, .opacity = 60, .blur = 10, .radius = 10};
    props.position.y = -100;
    return props;
}

struct Edit {
    const char* name;
    // A plain function pointer is enough because the edits capture nothing. It changes the props
    // or the frame size in place.
    void (*apply)(TextEffectsRenderer::Props&, QSize&);
};

// Renders `before` and then the edited title with one renderer, and expects the second picture to be
// the one a renderer that never saw `before` draws: whatever the first render left behind, nothing of
// it may show in the second.
void expectEditedAsFresh(const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const TextEffectsRenderer::Props before = everyEffect("Kept shapes");
        TextEffectsRenderer::Props after = before;
        QSize size = kSmall;
        edit.apply(after, size);
        // Not the shared renderer: its past must be exactly one render of the title before the
        // edit, whatever other tests have run.
        TextEffectsRenderer used;
        const auto first = used.render(before, kSmall);
        ASSERT_TRUE(first.has_value());
        const auto edited = used.render(after, size);
        ASSERT_TRUE(edited.has_value());
        TextEffectsRenderer fresh;
        const auto expected = fresh.render(after, size);
        ASSERT_TRUE(expected.has_value());
        // Guards the comparison that follows. If the edit didn't change the picture, a renderer
        // that wrongly repeated its first frame would pass. The conversion keeps a mere difference
        // of format from counting as a change.
        ASSERT_NE(first->convertToFormat(expected->format()), *expected) << "the edit changes the picture";
        EXPECT_EQ(*edited, *expected);
    }
}

TEST(TextEffectsRenderer, AChangeOfColourOpacityBoxOrPlaceDrawsWhatAFreshRenderDraws) {
    // These edits leave the text, the font and the effects' sizes alone, so shapes kept from the
    // first render could serve again. Moves of 20 and of 20.5 pixels are both tried, since a half
    // pixel changes the antialiasing of every edge and can't be made by shifting finished pixels.
    expectEditedAsFresh({
        {"glow colour", [](auto& p, auto&) { p.glowEffect.color = {0, 0.5, 1, 1}; }},
        {"shadow opacity", [](auto& p, auto&) { p.dropShadowEffect.opacity = 30; }},
        {"outline colour", [](auto& p, auto&) { p.outlineEffect.color = {1, 0, 0, 1}; }},
        {"face colour and opacity", [](auto& p, auto&) { p.faceEffect = {.color = {0, 1, 0, 1}, .opacity = 50}; }},
        {"outline turned off by its opacity", [](auto& p, auto&) { p.outlineEffect.opacity = 0; }},
        {"box colour", [](auto& p, auto&) { p.textBackgroundColor = captions::Color{1, 0, 0, 1}; }},
        {"box gone", [](auto& p, auto&) { p.textBackgroundColor.reset(); }},
        {"moved by whole pixels", [](auto& p, auto&) { p.position.x = 40; }},
        {"moved by half a pixel", [](auto& p, auto&) { p.position.x = 41; }},  // x 41 is 20.5 pixels at 960
        {"nearer", [](auto& p, auto&) { p.position.z = 200; }},
    });
}

TEST(TextEffectsRenderer, AChangeOfTextOrOfAnySizeMakesTheShapesAgain) {
    // Each edit changes one input to the shapes, so a renderer that left it out when deciding
    // whether kept shapes still fit would draw the old ones. The text changes by one letter and
    // keeps its length, so comparing lengths would not be enough.
    expectEditedAsFresh({
        {"text", [](auto& p, auto&) { p.text = "Kept shapas"; }},
        {"font size", [](auto& p, auto&) { p.fontSize = 110; }},
        {"font weight", [](auto& p, auto&) { p.fontWeight = "Bold"; }},
        {"tracking", [](auto& p, auto&) { p.tracking = 5; }},
        {"baseline", [](auto& p, auto&) { p.baseline = 7; }},
        {"alignment", [](auto& p, auto&) { p.alignment = captions::TextStyle::TextAlignment::left; }},
        {"frame size", [](auto&, auto& size) { size = QSize(1280, 720); }},
        {"outline width", [](auto& p, auto&) { p.outlineEffect.width = 6; }},
        {"outline blur", [](auto& p, auto&) { p.outlineEffect.blur = 0; }},
        {"glow radius", [](auto& p, auto&) { p.glowEffect.radius = 25; }},
        {"glow blur", [](auto& p, auto&) { p.glowEffect.blur = 3; }},
        {"shadow distance", [](auto& p, auto&) { p.dropShadowEffect.distance = 30; }},
        {"shadow angle", [](auto& p, auto&) { p.dropShadowEffect.angle = 90; }},
        {"face blur", [](auto& p, auto&) { p.faceEffect.blur = 4; }},
        {"glow turned off", [](auto& p, auto&) { p.glowEffect.isEnabled = false; }},
    });
}

TEST(TextEffectsRenderer, BadNumbersAndBadSizesNeverFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    auto props = faceOnly("NaN everywhere");
    props.lineSpacing = nan;
    props.tracking = infinity;
    props.baseline = -infinity;
    // NaN and infinity reach place, sizes, colour and effects in a single title. Only a frame of
    // the right size is demanded, since no particular picture follows from such input.
    props.position = {nan, infinity, nan};
    props.textBackgroundColor = captions::Color{nan, 0, 0, nan};
    props.textBackgroundWidth = nan;
    props.textBackgroundCornerRadius = infinity;
    props.dropShadowEffect = {.isEnabled = true, .opacity = nan, .blur = infinity, .distance = nan, .angle = nan};
    props.glowEffect = {.isEnabled = true, .opacity = 50, .blur = nan, .radius = infinity};
    props.outlineEffect = {.isEnabled = true, .opacity = 100, .blur = nan, .width = nan};
    props.faceEffect.blur = nan;
    const auto frame = testing::sharedRenderer().render(props, kSmall);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->size(), kSmall);

    auto typed = faceOnly("Huge");
    // Finite but enormous values, which pass a test for NaN and infinity and need limits of their
    // own. The small frame keeps the render short.
    typed.glowEffect = {.isEnabled = true, .opacity = 100, .blur = 100000, .radius = 100000};
    typed.fontSize = 1e9;
    EXPECT_TRUE(testing::sharedRenderer().render(typed, QSize(320, 180)).has_value());

    // Empty and negative sizes are refused, and so is a side of 8193, as width or as height, even
    // when the other side is small.
    for (const QSize size : {QSize(0, 0), QSize(0, 100), QSize(100, -1), QSize(8193, 100), QSize(100, 8193)}) {
        EXPECT_FALSE(testing::sharedRenderer().render(faceOnly("x"), size).has_value()) << size.width() << "x" << size.height();
    }
}

TEST(TextEffectsRenderer, AnEmptyTextDrawsOnlyTheBox) {
    auto props = faceOnly("");
    props.textBackgroundColor = captions::Color{0, 0, 0, 0.5};
    props.textBackgroundWidth = 200;
    props.textBackgroundHeight = 100;
    const auto stats = alphaStats(renderOrFail(props, kSmall));
    // The box is centred at its size in pixels: (960 - 200) / 2 = 380 and (540 - 100) / 2 = 220.
    // Scaled like a font size it would be only 100 x 50.
    EXPECT_EQ(stats.bounds, QRect(380, 220, 200, 100));
}

TEST(TextEffectsRenderer, AnEmptyTextWithAnAutomaticBoxDrawsASquareOfTwiceTheMargin) {
    using Alignment = captions::TextStyle::TextAlignment;
    const double margin = 50 * 0.12;  // a point size of 100 x 0.5
    const struct {
        Alignment alignment;
        double edge;  // where the line would start
    } rows[] = {{Alignment::center, 480}, {Alignment::left, 0}, {Alignment::right, 960}};
    // An empty line has no width, so the box is the margin of 6 on each side of the point where it
    // would start: columns 474 to 486 when centred. At the left and right edges half of it falls
    // outside the frame, leaving 0 to 6 and 954 to 960.
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.alignment));
        auto props = nothingOn("");
        props.alignment = row.alignment;
        props.textBackgroundColor = captions::Color{0, 1, 0, 1};
        const auto box = alphaStats(renderOrFail(props, kSmall)).bounds;
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.left(), std::max(0.0, row.edge - margin), 1);
        EXPECT_NEAR(box.right() + 1, std::min(960.0, row.edge + margin), 1);
        // Without a line the text bounds have no height and lie at the frame's middle, 540 / 2 =
        // 270, so the box runs from 264 to 276.
        EXPECT_NEAR(box.top(), 270 - margin, 1);
        EXPECT_NEAR(box.bottom() + 1, 270 + margin, 1);
    }
}

}  // namespace
}  // namespace tessaloom
