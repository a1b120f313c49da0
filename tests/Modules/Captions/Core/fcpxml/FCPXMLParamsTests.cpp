/*
 * Pins down the exact text that the FCPXML helpers produce for a caption title: escaped strings,
 * line counts, title parameters, text style attributes and the address of the Motion template.
 * Most parameter tests build a style or a single effect, pass it to a writer, split the result
 * into lines and compare these with elements built from a name, a key and a value. Order, number
 * format and key path are therefore all part of what is checked. The tests share only constant key
 * prefixes and no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FCPXMLValidation.h"
#include "Modules/Captions/Core/FCPXMLParams.h"
#include "Modules/Captions/Core/FCPXMLText.h"
#include "Modules/Captions/Core/MotionTemplate.h"

using namespace captions;

namespace {

using Alignment = TextStyle::TextAlignment;

// Splits on line feeds, treating each one as the end of a line rather than the start of another.
// "a\nb\n" gives two entries and empty text gives none, so the size of the result equals the
// number of parameters written one per line. Blank lines in the middle are kept as empty entries
// and would show up as a mismatch.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        // Without a further line feed, end is npos and the count becomes huge; substr cuts it down
        // to the rest of the text.
        result.push_back(text.substr(start, end - start));
        // Needed because npos + 1 wraps to 0, which would restart the scan from the beginning for
        // ever.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

// Inserts its arguments verbatim, without escaping, indentation or a line feed. Expected values
// must already be in the form the writer emits, such as "1.0" rather than "1".
std::string param(const std::string& name, const std::string& key, const std::string& value) {
    return "<param name=\"" + name + "\" key=\"" + key + "\" value=\"" + value + "\"/>";
}

// Key prefix for the effect parameters. Face opacity and face blur also live here, although the
// face colours sit under the other prefix.
const std::string effectBase = "9999/999166631/999166633/5/999166635";
const std::string faceBase = "9999/999166631/999166633/2/354/1001/14";

TEST(FCPXMLText, EscapesTheFiveCharactersInOrder) {
    // The ampersand has to be replaced before the other four; otherwise the ampersands in the new
    // entities would be escaped a second time.
    EXPECT_EQ(fcpxmlEscaped("A&B 'x' <y> \"z\""), "A&amp;B &apos;x&apos; &lt;y&gt; &quot;z&quot;");
    // Escaping is not idempotent: text that already holds an entity is escaped again, so a value
    // must pass through exactly once.
    EXPECT_EQ(fcpxmlEscaped("&amp;"), "&amp;amp;");
    EXPECT_EQ(fcpxmlEscaped("Line one\nLine two\r\n\tend"), "Line one\nLine two\r\n\tend");
    EXPECT_EQ(fcpxmlEscaped("Grüße — 字幕 🎬"), "Grüße — 字幕 🎬");
}

TEST(FCPXMLText, DropsWhatXMLCannotCarry) {
    // The explicit length keeps the NUL inside the string; built from the literal alone, it would
    // stop after "a".
    EXPECT_EQ(fcpxmlEscaped(std::string("a\0b", 3)), "ab");
    EXPECT_EQ(fcpxmlEscaped("bell\a, escape\x1B, form\f, vertical\v"), "bell, escape, form, vertical");
    EXPECT_EQ(fcpxmlEscaped("x\xEF\xBF\xBEy\xEF\xBF\xBFz"), "xyz");                     // U+FFFE, U+FFFF
    EXPECT_EQ(fcpxmlEscaped("\xC2\x85 \xE2\x80\xA8"), "\xC2\x85 \xE2\x80\xA8");         // NEL, U+2028 stay
    // Malformed UTF-8 is replaced by U+FFFD rather than dropped. The sequence cut off after two
    // bytes yields one replacement character, not one per byte.
    EXPECT_EQ(fcpxmlEscaped("bad \xFF byte, cut \xE2\x80"), "bad \xEF\xBF\xBD byte, cut \xEF\xBF\xBD");
}

TEST(FCPXMLText, CountsLinesAsThePlatformEnumeratesThem) {
    struct Row {
        const char* text;
        std::size_t lines;
    };
    // A terminator closes a line, so a trailing one adds nothing. "\r\n" counts as one break but
    // "\n\r" as two, which gives "a\n\rb" an empty middle line and a count of 3. NEL, U+2028 and
    // U+2029 break lines; vertical tab and form feed do not. The literals are split before "b"
    // because a hex escape would otherwise take that letter as another digit.
    const Row rows[] = {
        {"", 0},          {"one", 1},          {"a\nb", 2},           {"a\nb\n", 2},
        {"\n", 1},        {"\n\n", 2},         {"a\r\nb", 2},         {"a\rb\r", 2},
        {"a\n\rb", 3},    {"a\xC2\x85" "b", 2}, {"a\xE2\x80\xA8" "b", 2}, {"a\xE2\x80\xA9" "b\n", 2},
        {"a\vb\fc", 1},   {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", 12},
    };
    for (const Row& row : rows) EXPECT_EQ(fcpxmlLineCount(row.text), row.lines) << '"' << row.text << '"';
}

TEST(FCPXMLParams, AlignmentParamsPerLineUpToTen) {
    struct Row {
        Alignment alignment;
        std::size_t lines;
        std::size_t params;
    };
    // Three parameters per line, with lines beyond the tenth ignored: 3 lines give 9, while 10 and
    // 12 both give 30. Left alignment writes nothing, whatever the line count.
    for (const Row& row : {Row{Alignment::center, 0, 0}, Row{Alignment::center, 1, 3}, Row{Alignment::right, 3, 9},
                           Row{Alignment::justifyFull, 10, 30}, Row{Alignment::justifyLeft, 12, 30},
                           Row{Alignment::left, 3, 0}, Row{Alignment::left, 12, 0}}) {
        EXPECT_EQ(lines(fcpxmlAlignmentParams(row.alignment, row.lines, 0)).size(), row.params)
            << rawValue(row.alignment) << " with " << row.lines << " lines";
    }
}

TEST(FCPXMLParams, AlignmentParamsCarryTheValueAndTheParagraphKeys) {
    const auto written = lines(fcpxmlAlignmentParams(Alignment::justifyRight, 12, 2.5));
    // Asserted rather than expected, so that a short result ends the test before the indexing
    // below reads past the end.
    ASSERT_EQ(written.size(), 30u);
    // Parameter p of line n is at index 3n + p, both counted from zero, so 27 and 29 are the first
    // and last parameters of the tenth line. The paragraph numbers in the keys are not evenly
    // spaced: the first step is 306, yet all nine steps together span only 572. They cannot be
    // computed from the line index.
    EXPECT_EQ(written[0], param("Alignment", "9999/999166631/999166633/2/354/999169573/401", "5 (Justify Last Line Right)"));
    EXPECT_EQ(written[1], param("Justification", "9999/999166631/999166633/2/354/999169573/402", "2 (Full)"));
    EXPECT_EQ(written[2], param("Line Spacing", "9999/999166631/999166633/2/354/999169573/404", "2.5"));
    EXPECT_EQ(written[3], param("Alignment", "9999/999166631/999166633/2/354/999169879/401", "5 (Justify Last Line Right)"));
    EXPECT_EQ(written[27], param("Alignment", "9999/999166631/999166633/2/354/999170145/401", "5 (Justify Last Line Right)"));
    EXPECT_EQ(written[29], param("Line Spacing", "9999/999166631/999166633/2/354/999170145/404", "2.5"));

    // Paired by index with the alignments below; both arrays must keep the same order and length.
    const std::string values[] = {"1 (Center)", "2 (Right)", "3 (Justify Last Line Left)", "6 (Justify All)"};
    const Alignment alignments[] = {Alignment::center, Alignment::right, Alignment::justifyLeft, Alignment::justifyFull};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines(fcpxmlAlignmentParams(alignments[i], 1, 0))[0],
                  param("Alignment", "9999/999166631/999166633/2/354/999169573/401", values[i]));
    }
}

// The values set here must not leak into the output: an effect that is off gets white as its
// colour and zero for everything else. Its parameters are still written, not left out.
TEST(FCPXMLParams, EffectsThatAreOffAreWrittenFromTheOffValue) {
    TextStyle style = fcpxmltest::defaultStyle();
    style.faceEffect.isEnabled = false;
    style.faceEffect.color = Color{1, 0, 0, 1};
    style.faceEffect.opacity = 80;
    style.faceEffect.fillType = FillType::gradient;  // an effect that is off is a colour fill
    style.outlineEffect = OutlineEffect{false, FillType::color, Color{0, 0, 1, 1}, {}, 90, 3, 4};
    style.glowEffect.radius = 7;
    style.dropShadowEffect.distance = 5;
    // Outline, face, glow and shadow follow in that order with 4, 8, 4 and 5 parameters, 21 in
    // total. The face has more because its colour is split into channels and written twice, as
    // Color and Color2.
    const std::vector<std::string> expected{
        param("Color", effectBase + "/30/32", "1.0 1.0 1.0"),
        param("Opacity", effectBase + "/30/35", "0.0"),
        param("Width", effectBase + "/30/36", "0.0"),
        param("Blur", effectBase + "/30/76", "0.00 0.00"),
        param("Face Color Red", faceBase + "/17/1/999140132/3/1", "1.0"),
        param("Face Color Green", faceBase + "/17/1/999140132/3/2", "1.0"),
        param("Face Color Blue", faceBase + "/17/1/999140132/3/3", "1.0"),
        param("Face Color2 Red", faceBase + "/17/1/999140133/3/1", "1.0"),
        param("Face Color2 Green", faceBase + "/17/1/999140133/3/2", "1.0"),
        param("Face Color2 Blue", faceBase + "/17/1/999140133/3/3", "1.0"),
        param("Face Opacity", effectBase + "/14/19", "0.0"),
        param("Face Blur", effectBase + "/14/74", "0.00 0.00"),
        param("Color", effectBase + "/38/40", "1.0 1.0 1.0"),
        param("Opacity", effectBase + "/38/43", "0.0"),
        param("Radius", effectBase + "/38/45", "0.0"),
        param("Blur", effectBase + "/38/77", "0.00 0.00"),
        param("Color", effectBase + "/21/23", "1.0 1.0 1.0"),
        param("Opacity", effectBase + "/21/26", "0.0"),
        param("Distance", effectBase + "/21/27", "0.0"),
        param("Angle", effectBase + "/21/29", "0.0"),
        param("Blur", effectBase + "/21/75", "0.00 0.00"),
    };
    EXPECT_EQ(lines(fcpxmlEffectParams(style)), expected);
}

TEST(FCPXMLParams, EffectsThatAreOnCarryTheirValues) {
    // Opacity is turned from percent into a fraction, 50 becoming 0.5, and the colour's own alpha
    // of 0.75 does not appear. A gradient fill makes no difference here: the outline still writes
    // its plain colour.
    const OutlineEffect outline{true, FillType::gradient, Color{0.5, 0.25, 0, 0.75}, {}, 50, 1.5, 3};
    EXPECT_EQ(lines(fcpxmlOutlineParams(outline)),
              (std::vector<std::string>{param("Color", effectBase + "/30/32", "0.5 0.25 0.0"),
                                        param("Opacity", effectBase + "/30/35", "0.5"),
                                        param("Width", effectBase + "/30/36", "3.0"),
                                        param("Blur", effectBase + "/30/76", "1.50 1.50")}));
    // The blur of 0.125 is an exact tie at two decimals and comes out as 0.12, the even neighbour,
    // not 0.13.
    const GlowEffect glow{true, FillType::color, Color{0, 1, 0, 1}, {}, 25, 0.125, 12};
    EXPECT_EQ(lines(fcpxmlGlowParams(glow)),
              (std::vector<std::string>{param("Color", effectBase + "/38/40", "0.0 1.0 0.0"),
                                        param("Opacity", effectBase + "/38/43", "0.25"),
                                        param("Radius", effectBase + "/38/45", "12.0"),
                                        param("Blur", effectBase + "/38/77", "0.12 0.12")}));
    const DropShadowEffect shadow{true, FillType::color, Color{0, 0, 0, 1}, {}, 75, 2, 10, 315};
    EXPECT_EQ(lines(fcpxmlDropShadowParams(shadow)),
              (std::vector<std::string>{param("Color", effectBase + "/21/23", "0.0 0.0 0.0"),
                                        param("Opacity", effectBase + "/21/26", "0.75"),
                                        param("Distance", effectBase + "/21/27", "10.0"),
                                        param("Angle", effectBase + "/21/29", "315.0"),
                                        param("Blur", effectBase + "/21/75", "2.00 2.00")}));
}

TEST(FCPXMLParams, FaceWithAGradientWritesBothEndsAndTheirPlaces) {
    FaceEffect face;
    face.fillType = FillType::gradient;
    face.color = Color{0.9, 0.9, 0.9, 1};  // not used by a gradient fill
    // The end colour's alpha, the interpolation mode and the final 45 leave no trace in the
    // output. Start and end reuse the keys of Face Color and Face Color2, so only the parameter
    // names tell the two fills apart. The midpoint is keyed beneath the start colour's number.
    face.gradient = GradientFill{Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5}, 0.1, 0.9, 0.4, InterpolationMode::linear, 45};
    face.opacity = 100;
    face.blur = 0.5;
    EXPECT_EQ(lines(fcpxmlFaceParams(face)),
              (std::vector<std::string>{param("Face Start Red", faceBase + "/17/1/999140132/3/1", "1.0"),
                                        param("Face Start Green", faceBase + "/17/1/999140132/3/2", "0.0"),
                                        param("Face Start Blue", faceBase + "/17/1/999140132/3/3", "0.0"),
                                        param("Face End Red", faceBase + "/17/1/999140133/3/1", "0.0"),
                                        param("Face End Green", faceBase + "/17/1/999140133/3/2", "0.0"),
                                        param("Face End Blue", faceBase + "/17/1/999140133/3/3", "1.0"),
                                        param("Face Start Location", faceBase + "/17/1/999140132/1", "0.1"),
                                        param("Face End Location", faceBase + "/17/1/999140133/1", "0.9"),
                                        param("Face Midpoint", faceBase + "/17/1/999140132/2", "0.4"),
                                        param("Face Opacity", effectBase + "/14/19", "1.0"),
                                        param("Face Blur", effectBase + "/14/74", "0.50 0.50")}));
}

TEST(FCPXMLParams, TextStyleAttributesAddStrokeAndShadowOnlyWhenOn) {
    TextStyle style = fcpxmltest::defaultStyle();
    style.lineSpacing = 4;
    style.baseline = -2;
    style.baselineOffset = -2;
    EXPECT_EQ(fcpxmlTextStyleAttributes(style),
              " alignment=\"center\" lineSpacing=\"4.0\" baseline=\"-2.0\" baselineOffset=\"-2.0\"");

    // The stroke width is written negated, 3 becoming -3.0, and the shadow blur doubled, 1.5
    // becoming 3.0. Both colours end in 0.5, one from alpha 0.5 at opacity 100, the other from
    // alpha 1 at opacity 50, which fits alpha times opacity divided by 100.
    style.outlineEffect = OutlineEffect{true, FillType::color, Color{0, 0, 0, 0.5}, {}, 100, 0, 3};
    style.dropShadowEffect = DropShadowEffect{true, FillType::color, Color{0.2, 0.4, 0.6, 1}, {}, 50, 1.5, 5, 45};
    style.alignment = Alignment::justifyLeft;
    EXPECT_EQ(fcpxmlTextStyleAttributes(style),
              " strokeColor=\"0.0 0.0 0.0 0.5\" strokeWidth=\"-3.0\""
              " shadowColor=\"0.2 0.4 0.6 0.5\" shadowOffset=\"5.0 45.0\" shadowBlurRadius=\"3.0\""
              " alignment=\"justified\" lineSpacing=\"4.0\" baseline=\"-2.0\" baselineOffset=\"-2.0\"");

    // A negative width stays a number instead of becoming "--2.0".
    style.outlineEffect.width = -2;
    EXPECT_NE(fcpxmlTextStyleAttributes(style).find(" strokeWidth=\"2.0\""), std::string::npos);
    style.outlineEffect.width = 0;
    // Negating a floating-point zero gives negative zero, and its sign survives formatting.
    EXPECT_NE(fcpxmlTextStyleAttributes(style).find(" strokeWidth=\"-0.0\""), std::string::npos);

    const std::pair<Alignment, const char*> names[] = {{Alignment::left, "left"},
                                                       {Alignment::right, "right"},
                                                       {Alignment::justifyRight, "justified"},
                                                       {Alignment::justifyFull, "justified"}};
    // Starting again from the default style removes the stroke and shadow attributes, which would
    // otherwise come before the alignment compared at the start of the string.
    style = fcpxmltest::defaultStyle();
    for (const auto& [alignment, name] : names) {
        style.alignment = alignment;
        // The opening, from the leading space to the first quote, is 12 characters; the 13th is
        // the closing quote. Including it makes sure the whole name matches and not just its
        // beginning.
        EXPECT_EQ(fcpxmlTextStyleAttributes(style).substr(0, 13 + std::string(name).size()),
                  std::string(" alignment=\"") + name + "\"");
    }
}

TEST(MotionTemplate, TheBoxWinsThenAnyEffectThenBasicTitle) {
    TextStyle style = fcpxmltest::defaultStyle();
    EXPECT_EQ(motionTemplate(style), MotionTemplate::textEffectsTitle);  // the face is on by default
    style.faceEffect.isEnabled = false;
    EXPECT_EQ(motionTemplate(style), MotionTemplate::basicTitle);
    // Each round switches on exactly one effect in a fresh copy, showing that any of the four is
    // enough by itself, and then adds the box to show that it takes precedence.
    for (int effect = 0; effect < 4; ++effect) {
        TextStyle one = style;
        one.outlineEffect.isEnabled = effect == 0;
        one.faceEffect.isEnabled = effect == 1;
        one.glowEffect.isEnabled = effect == 2;
        one.dropShadowEffect.isEnabled = effect == 3;
        EXPECT_EQ(motionTemplate(one), MotionTemplate::textEffectsTitle) << effect;
        one.isTextBackgroundEnabled = true;
        EXPECT_EQ(motionTemplate(one), MotionTemplate::textBackgroundBox) << effect;
    }
    style.isTextBackgroundEnabled = true;
    EXPECT_EQ(motionTemplate(style), MotionTemplate::textBackgroundBox);
}

TEST(MotionTemplate, SourceAddressUsesTheUsersFolderEscapedButNotPercentEncoded) {
    TextStyle style = fcpxmltest::defaultStyle();
    EXPECT_EQ(motionTemplateSourceURL(style, true, "ann"),
              "file:///Users/ann/Movies/Motion%20Templates.localized/Titles.localized/TessaloomTitles.localized/"
              "TextEffectsTitle.moti");
    // With the flag false, the effects template has no address, while the box template below still
    // gets one.
    EXPECT_EQ(motionTemplateSourceURL(style, false, "ann"), std::nullopt);
    style.isTextBackgroundEnabled = true;
    // The user name is escaped for XML only, so its spaces stay as they are, while the fixed part
    // of the path already contains %20.
    EXPECT_EQ(motionTemplateSourceURL(style, false, "o'hara & co"),
              "file:///Users/o&apos;hara &amp; co/Movies/Motion%20Templates.localized/Titles.localized/"
              "TessaloomTitles.localized/TextBackgroundBox.moti");
    EXPECT_EQ(motionTemplateUID(MotionTemplate::basicTitle),
              ".../Titles.localized/Bumper:Opener.localized/Basic Title.localized/Basic Title.moti");
}

}  // namespace
