// Pictures of rendered titles for a person to look at, written under the build folder
// (<build>/tests/Modules/TextEffects/gallery/): each frame on a dark checker so transparency shows.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <QDir>
#include <QPainter>
#include <QTest>

#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"
#include "RendererTestSupport.h"

namespace tessaloom {
namespace {

QString galleryPath(const QString& name) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/gallery");
    // mkpath() also makes missing parents and succeeds when the folder is already there, so each
    // caller can ask for a path without any setup.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// The frame at a third of its size over a checker, as a preview would show it.
void saveFrame(const TextEffectsRenderer::Props& props, QSize canvas, const QString& name) {
    const auto frame = testing::sharedRenderer().render(props, canvas);
    // A failed ASSERT returns from this helper only, not from the test that called it, so the
    // pictures after this one are still attempted.
    ASSERT_TRUE(frame.has_value()) << name.toStdString();
    const QSize shownSize = canvas / 3;
    QImage picture(shownSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    // The tiles must cover the whole picture, because a QImage made from a size starts with
    // undefined pixels. x and y are multiples of 20, so (x + y) / 20 is the column plus the row:
    // the tile at (20, 0) gives 1 and is the darker one, its neighbour at (20, 20) gives 2 and is
    // the lighter.
    for (int y = 0; y < shownSize.height(); y += 20) {
        for (int x = 0; x < shownSize.width(); x += 20) {
            painter.fillRect(x, y, 20, 20, ((x + y) / 20) % 2 ? QColor(40, 40, 48) : QColor(56, 56, 64));
        }
    }
    // Without this the reduction to a third would pick single source pixels, and thin strokes
    // would look broken.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), shownSize), *frame);
    painter.end();
    ASSERT_TRUE(picture.save(galleryPath(name))) << name.toStdString();
}

TextEffectsRenderer::Props styled(const std::string& text) {
    auto props = testing::faceOnly(text);
    props.fontWeight = "SemiBold";
    props.fontSize = 90;
    props.tracking = 2;
    // Colour channels and their alpha run from 0 to 1, while the effects' opacity below runs from
    // 0 to 100.
    props.textBackgroundColor = captions::Color{0.05, 0.05, 0.1, 0.7};
    props.textBackgroundCornerRadius = 30;
    props.outlineEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 100, .blur = 0, .width = 2};
    // Angle 0 points right and 90 up, so -45 throws the shadow down and to the right.
    props.dropShadowEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 80, .blur = 10, .distance = 12,
                              .angle = -45};
    props.glowEffect = {.isEnabled = true, .color = {1, 0.7, 0.1, 1}, .opacity = 60, .blur = 20, .radius = 10};
    props.faceEffect.color = {1, 1, 0.9, 1};
    // Position has y up, so in a frame 2160 high this puts the title 600 pixels below the centre.
    props.position.y = -300;
    return props;
}

TEST(TextEffectsGallery, StyledTitleInBothOrientations) {
    saveFrame(styled("Every effect together\nsecond line"), {3840, 2160}, QStringLiteral("styled-landscape"));
    saveFrame(styled("Upright frame"), {2160, 3840}, QStringLiteral("styled-upright"));
}

// Shadow, outline and glow start from nothingOn(), so the one layer switched on is all there is to
// see; the face pictures start from faceOnly().
TEST(TextEffectsGallery, EachEffectAlone) {
    const std::string text = "Effect alone";
    auto shadow = testing::nothingOn(text);
    shadow.dropShadowEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 100, .blur = 8, .distance = 20,
                               .angle = -45};
    saveFrame(shadow, {3840, 2160}, QStringLiteral("effect-shadow"));
    auto outline = testing::nothingOn(text);
    outline.outlineEffect = {.isEnabled = true, .color = {1, 0.2, 0.2, 1}, .opacity = 100, .blur = 0, .width = 3};
    saveFrame(outline, {3840, 2160}, QStringLiteral("effect-outline"));
    auto glow = testing::nothingOn(text);
    glow.glowEffect = {.isEnabled = true, .color = {0.2, 0.8, 1, 1}, .opacity = 100, .blur = 30, .radius = 20};
    saveFrame(glow, {3840, 2160}, QStringLiteral("effect-glow"));
    auto face = testing::faceOnly(text);
    face.faceEffect.color = {0.9, 0.9, 0.2, 1};
    saveFrame(face, {3840, 2160}, QStringLiteral("effect-face"));
    // Copied after the colour is set, so the two face pictures differ by the blur alone.
    auto blurredFace = face;
    blurredFace.faceEffect.blur = 10;
    saveFrame(blurredFace, {3840, 2160}, QStringLiteral("effect-face-blurred"));
}

TEST(TextEffectsGallery, OutlineCornersThinAndWide) {
    // Sharp corners of "W", "k" and "d" at a large size: round, with no spikes, whether the painter
    // strokes the outline (thin) or it comes from the mask's distances (wide).
    for (const double width : {6.0, 40.0}) {
        auto outline = testing::faceOnly("Wkd");
        outline.fontSize = 500;
        outline.faceEffect.color = {1, 1, 0.9, 1};
        outline.outlineEffect = {.isEnabled = true, .color = {1, 0.2, 0.2, 1}, .opacity = 100, .blur = 0, .width = width};
        // The width goes into the name, giving outline-corners-6 and outline-corners-40; with one
        // name the second picture would overwrite the first.
        saveFrame(outline, {3840, 2160}, QStringLiteral("outline-corners-%1").arg(int(width)));
    }
}

TEST(TextEffectsGallery, BoxOnlyLongLinesAndBadNumbers) {
    auto box = testing::faceOnly("");
    box.textBackgroundColor = captions::Color{0.2, 0.4, 0.9, 1};
    // The box's width and height are pixels of the frame and don't scale with it: this one covers
    // 1200 x 300 of the 3840 x 2160.
    box.textBackgroundWidth = 1200;
    box.textBackgroundHeight = 300;
    box.textBackgroundCornerRadius = 50;
    saveFrame(box, {3840, 2160}, QStringLiteral("box-only"));

    // Wide lines around a narrow one of the same length: the automatic box has to follow the
    // widest line, not the number of characters.
    const std::string line(80, 'W');
    auto longLines = testing::faceOnly(line + "\n" + std::string(80, 'i') + "\n" + line);
    longLines.fontSize = 40;
    longLines.textBackgroundColor = captions::Color{0, 0, 0, 0.6};
    saveFrame(longLines, {3840, 2160}, QStringLiteral("three-lines-of-80"));

    // Only the title's own numbers are bad, the frame size is valid, so saveFrame() still demands
    // a picture. How it looks is left to the person viewing it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto bad = testing::faceOnly("NaN inputs");
    bad.position = {nan, nan, nan};
    bad.tracking = nan;
    bad.textBackgroundColor = captions::Color{0.5, 0.5, 0.5, 1};
    bad.textBackgroundCornerRadius = nan;
    bad.glowEffect = {.isEnabled = true, .color = {1, 0, 0, 1}, .opacity = nan, .blur = nan, .radius = nan};
    saveFrame(bad, {3840, 2160}, QStringLiteral("nan-inputs"));
}

TEST(TextEffectsGallery, PreviewViewWithAndWithoutAFrame) {
    for (const bool withFrame : {true, false}) {
        QWidget canvas;
        canvas.setAutoFillBackground(true);
        QPalette palette = canvas.palette();
        palette.setColor(QPalette::Window, Qt::black);
        canvas.setPalette(palette);
        canvas.resize(480, 360);
        // The canvas is the view's parent and deletes it at the end of each round.
        auto* view = new TextEffectsPreviewView(&canvas);
        view->setGeometry(0, 0, 480, 360);
        // A frame of 0 x 0 can't be rendered, so the second picture shows the bare black canvas.
        view->setProps(styled("Preview"), withFrame ? QSize(3840, 2160) : QSize(0, 0));
        // The wait keeps processing events, which lets the finished frame reach the view; grabbing
        // at once could catch it still empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isRendering(); }, 30000));
        const QImage picture = canvas.grab().toImage();
        ASSERT_TRUE(picture.save(galleryPath(withFrame ? QStringLiteral("preview-view")
                                                        : QStringLiteral("preview-view-empty"))));
    }
}

}  // namespace
}  // namespace tessaloom
