/*
 * Checks the geometry that makeLayout() computes from Props and a frame size, without rendering a
 * picture, and the font that resolveFont() picks for a family, style name and size. Glyph sizes
 * depend on the font in use, so expected positions are worked out from the frame's size and from
 * widths and heights the layout itself reports. Lengths in a layout are pixels, while font size,
 * line spacing and tracking in Props are frame units, which the layout multiplies by its scale
 * factor.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"
#include "RendererTestSupport.h"

namespace tessaloom {
namespace {

using testing::faceOnly;
using testing::testFontFamily;
using Alignment = captions::TextStyle::TextAlignment;

// At this size a frame unit is 2 pixels, so a font size of 100 becomes 200 and a line spacing of
// 10 becomes 20.
const QSize kLayout4K(3840, 2160);

TEST(TextEffectsLayout, OneAndThreeLinesAreCentredVerticallyWithTheirSpacing) {
    auto props = faceOnly("Title");
    const auto one = TextEffectsRenderer::makeLayout(props, kLayout4K);
    ASSERT_EQ(one.lines.size(), 1U);
    EXPECT_DOUBLE_EQ(one.scaleFactor, 2.0);
    EXPECT_NEAR(one.font.pointSizeF(), 200, 1e-9);
    const double h1 = one.textBounds.height();
    EXPECT_GT(h1, 200);  // at least the size: ascent, descent and leading
    EXPECT_LT(h1, 320);
    // The bounds span the whole frame whatever the text's width; alignment then places each line
    // inside them through its own x.
    EXPECT_EQ(one.textBounds.x(), 0);
    EXPECT_EQ(one.textBounds.width(), 3840);
    EXPECT_NEAR(one.textBounds.y(), (2160 - h1) / 2, 1e-9);

    props.text = "First\nSecond\nThird";
    props.lineSpacing = 10;
    const auto three = TextEffectsRenderer::makeLayout(props, kLayout4K);
    ASSERT_EQ(three.lines.size(), 3U);
    // With a line height of 250, for example, three lines take 3 x 250 + 40 = 790 pixels and start
    // at (2160 - 790) / 2 = 685.
    EXPECT_NEAR(three.textBounds.height(), 3 * h1 + 2 * 20, 1e-6) << "two gaps of 10 x s";
    EXPECT_NEAR(three.textBounds.y(), (2160 - three.textBounds.height()) / 2, 1e-9);
    EXPECT_NEAR(three.lines[1].top - three.lines[0].top, h1 + 20, 1e-6);
}

TEST(TextEffectsLayout, TextBeyondTheFrameIsMeasuredButOnlyWhatCanShowIsOutlined) {
    // 301 lines of 100 frame units are far taller than the frame: each is measured (the text's height
    // and the automatic box need it), but only those near the frame get glyph outlines; of a line far
    // wider than the frame only the part over it is outlined.
    std::string text;
    for (int i = 0; i < 300; ++i) text += "Line\n";
    // The last "Line\n" opens one more line, which this text fills: 301 in all.
    text += std::string(3000, 'W');
    const auto layout = TextEffectsRenderer::makeLayout(faceOnly(text), kLayout4K);
    ASSERT_EQ(layout.lines.size(), 301U);
    EXPECT_NEAR(layout.textBounds.height(), 301 * layout.lines[0].height, 1e-6);
    int outlined = 0;
    for (const auto& line : layout.lines) {
        // Lines between the two conditions, partly in the frame or within 1000 pixels of it, are
        // checked by neither, so the layout may choose its own margin there.
        const bool farFromTheFrame = line.top + line.height < -1000 || line.top > 2160 + 1000;
        const bool inTheFrame = line.top >= 0 && line.top + line.height <= 2160;
        if (farFromTheFrame) EXPECT_TRUE(line.glyphs.isEmpty()) << "a line at " << line.top;
        if (inTheFrame) EXPECT_FALSE(line.glyphs.isEmpty()) << "a line at " << line.top;
        outlined += line.glyphs.isEmpty() ? 0 : 1;
    }
    // Lines are over 200 pixels high at this size, so about ten fit in the frame; the limit leaves
    // room for some on either side.
    EXPECT_LT(outlined, 20);

    const auto wide = TextEffectsRenderer::makeLayout(faceOnly(std::string(3000, 'W')), kLayout4K);
    ASSERT_EQ(wide.lines.size(), 1U);
    const auto& line = wide.lines[0];
    EXPECT_GT(line.width, 100 * 3840);
    const QRectF outlines = line.glyphs.boundingRect().translated(line.x, 0);
    EXPECT_LT(outlines.left(), 0);
    EXPECT_GT(outlines.right(), 3840);
    EXPECT_LT(outlines.width(), 3 * 3840) << "outlines for about the frame's width, not the line's";
}

TEST(TextEffectsLayout, EachAlignmentPlacesTheLineInTheFullFrameWidth) {
    auto props = faceOnly("Wide title");
    props.alignment = Alignment::left;
    // The width doesn't depend on the alignment, so one measurement serves all the cases: a width
    // of 1000 gives x 0 for left, 1420 for center and 2840 for right.
    const double w = TextEffectsRenderer::makeLayout(props, kLayout4K).lines.at(0).width;
    ASSERT_GT(w, 100);
    struct Case {
        Alignment alignment;
        double x;
    };
    const std::vector<Case> cases{{Alignment::left, 0},         {Alignment::center, (3840 - w) / 2},
                                  {Alignment::right, 3840 - w}, {Alignment::justifyLeft, 0},
                                  {Alignment::justifyRight, 0}, {Alignment::justifyFull, 0}};
    for (const auto& c : cases) {
        props.alignment = c.alignment;
        EXPECT_NEAR(TextEffectsRenderer::makeLayout(props, kLayout4K).lines.at(0).x, c.x, 1e-6) << int(c.alignment);
    }
    // The justify cases follow the text's own direction: Hebrew sits on the right.
    props.text = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    props.alignment = Alignment::justifyFull;
    const auto hebrew = TextEffectsRenderer::makeLayout(props, kLayout4K).lines.at(0);
    EXPECT_NEAR(hebrew.x, 3840 - hebrew.width, 1e-6);
}

TEST(TextEffectsLayout, TrackingWidensALineByTheScaledAmountPerCharacter) {
    auto props = faceOnly("Tracking");
    const double plain = TextEffectsRenderer::makeLayout(props, kLayout4K).lines.at(0).width;
    props.tracking = 10;
    const double tracked = TextEffectsRenderer::makeLayout(props, kLayout4K).lines.at(0).width;
    // 10 frame units at H 2160 are 20 pixels after each of the eight characters.
    EXPECT_NEAR(tracked - plain, 8 * 20, 2.0);
}

TEST(TextEffectsLayout, ASizeOfZeroOrBadNumbersSetNoTextAndNeverFail) {
    auto props = faceOnly("Title");
    props.fontSize = 0;
    const auto none = TextEffectsRenderer::makeLayout(props, kLayout4K);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.textBounds.height(), 0);
    // Without lines the height is 0, which leaves the bounds at the frame's middle: (2160 - 0) /
    // 2.
    EXPECT_EQ(none.textBounds.y(), 1080);

    props = faceOnly("Title");
    props.lineSpacing = std::numeric_limits<double>::quiet_NaN();
    props.tracking = std::numeric_limits<double>::infinity();
    props.fontSize = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(TextEffectsRenderer::makeLayout(props, kLayout4K).lines.empty());
}

TEST(TextEffectsLayout, NumbersDoNotDependOnTheLocale) {
    auto props = faceOnly("12,5 Title\nline");
    props.tracking = 1.5;
    props.lineSpacing = 2.5;
    const auto before = TextEffectsRenderer::makeLayout(props, kLayout4K);
    // A default-constructed QLocale is the current default, kept to be put back below.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale() call may overwrite the string it returned.
    const std::string previousName = previous ? previous : "C";
    // If the system lacks this locale the call changes nothing, and the test still covers Qt's
    // German default.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto after = TextEffectsRenderer::makeLayout(props, kLayout4K);
    // Both locales are restored before the checks, so a failed ASSERT can't leave German numbers
    // to later tests.
    std::setlocale(LC_NUMERIC, previousName.c_str());
    QLocale::setDefault(saved);
    EXPECT_EQ(after.textBounds, before.textBounds);
    ASSERT_EQ(after.lines.size(), before.lines.size());
    EXPECT_EQ(after.lines[0].width, before.lines[0].width);
}

TEST(TextEffectsFontResolution, InstalledFacesThenTheFamilyAtAWeightThenTheSystemFont) {
    if (!kitFontsRegistered()) GTEST_SKIP() << "the kit's fonts are not registered";
    const QFont semibold = TextEffectsRenderer::resolveFont("Source Sans Pro", "SemiBold", 40);
    EXPECT_EQ(semibold.family(), QStringLiteral("Source Sans Pro"));
    EXPECT_EQ(semibold.weight(), 600);
    // QFont only repeats what was asked for; QFontInfo tells the face that was matched, so this
    // shows a real 600 face was found.
    EXPECT_EQ(QFontInfo(semibold).weight(), 600);
    EXPECT_NEAR(semibold.pointSizeF(), 40, 1e-9);

    const QFont unknownStyle = TextEffectsRenderer::resolveFont("Source Sans Pro", "Oblique Wide", 40);
    EXPECT_EQ(unknownStyle.family(), QStringLiteral("Source Sans Pro"));
    // An unknown style name keeps the family and falls back to the regular weight.
    EXPECT_EQ(unknownStyle.weight(), 400);

    const QFont bold = TextEffectsRenderer::resolveFont("Source Sans Pro", "bold", 40);
    EXPECT_EQ(bold.weight(), 700) << "lower-case names are weights, not style names";

    // An unknown family loses only its name: the weight and the size still apply to the system
    // font.
    const QFont unknownFamily = TextEffectsRenderer::resolveFont("Helvetica Neue Imaginary", "SemiBold", 30);
    EXPECT_EQ(unknownFamily.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(unknownFamily.weight(), 600);
    EXPECT_NEAR(unknownFamily.pointSizeF(), 30, 1e-9);
}

}  // namespace
}  // namespace tessaloom
