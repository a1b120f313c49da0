/*
 * Gives the text-effects tests their common inputs and measurements: plain Props to start from,
 * one renderer kept until the program ends, and a summary of a picture's alpha. The kit's fonts
 * are registered by a global environment before the first test runs, so Props have to be built
 * inside a test to pick up that family.
 */
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"

namespace tessaloom::testing {

namespace {

class RendererFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { registerFonts(); }
};

// GoogleTest owns the environment and deletes it; the pointer is kept only so that the call runs
// during static initialisation.
[[maybe_unused]] const auto* const fontsEnvironment = ::testing::AddGlobalTestEnvironment(new RendererFontsEnvironment);

}  // namespace

std::string testFontFamily() { return kitFontsRegistered() ? "Source Sans Pro" : "DejaVu Sans"; }

TextEffectsRenderer& sharedRenderer() {
    static TextEffectsRenderer renderer;
    return renderer;
}

TextEffectsRenderer::Props faceOnly(const std::string& text) {
    TextEffectsRenderer::Props props;
    props.text = text;
    props.fontFamily = testFontFamily();
    props.fontWeight = "Regular";
    props.fontSize = 100;
    props.alignment = captions::TextStyle::TextAlignment::center;
    props.faceEffect.isEnabled = true;
    props.faceEffect.color = captions::Color::white();
    props.faceEffect.opacity = 100;
    return props;
}

TextEffectsRenderer::Props nothingOn(const std::string& text) {
    TextEffectsRenderer::Props props = faceOnly(text);
    props.faceEffect.isEnabled = false;
    return props;
}

AlphaStats alphaStats(const QImage& image) {
    AlphaStats stats;
    // Fixes the byte order as R, G, B, A, so alpha is byte 3 of a pixel whatever format came in.
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    double sumX = 0;
    double sumY = 0;
    int left = pixels.width();
    int top = pixels.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const int alpha = row[x * 4 + 3];
            if (alpha == 0) continue;
            stats.total += alpha;
            sumX += double(alpha) * (x + 0.5);
            sumY += double(alpha) * (y + 0.5);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // With no visible pixel, right is still -1 and the total 0: skipping this avoids a division by
    // zero and keeps the bounds null.
    if (stats.total > 0) {
        stats.centroid = QPointF(sumX / stats.total, sumY / stats.total);
        stats.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return stats;
}

}  // namespace tessaloom::testing
