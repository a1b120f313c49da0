/*
 * Builds caption documents from cues, a frame rate and a text style, and checks them as text:
 * whole documents against golden files, single attributes by a small string search, and validity
 * by shared checks. Most tests go through one helper with a fixed environment, so that equal input
 * gives equal bytes. The time tests hold the writer to whole frames of the exact rate, and the
 * text tests to escaping and to characters XML cannot carry. The last tests break good documents
 * on purpose to show that the checks themselves notice.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FCPXMLValidation.h"
#include "Modules/Captions/Core/FCPXMLConverterError.h"
#include "Modules/Captions/Core/FCPXMLDocument.h"
#include "Platform/UserAccount.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;
using fcpxmltest::cue;
using fcpxmltest::defaultStyle;
using fcpxmltest::expectValidDocument;
using fcpxmltest::fixedEnvironment;

// The fixed environment takes the place of what would otherwise differ between runs, such as the
// project's new identifier and the user's name. The golden comparison depends on it.
std::string build(const std::vector<Subtitles::Cue>& cues, FPSOption rate, const TextStyle& style,
                  bool isVertical = false, std::string_view name = "Interview") {
    return makeFCPXMLDocument(cues, name, rate, isVertical, style, fixedEnvironment());
}

// The values of `attribute` on every `element` start tag, in document order.
std::vector<std::string> attributeValues(const std::string& document, const std::string& element,
                                         const std::string& attribute) {
    std::vector<std::string> values;
    // The blank after the name keeps "text-style" from also matching "text-style-def". It also
    // means that a tag without attributes is not found.
    const std::string tag = "<" + element + " ";
    // With the leading blank, a search for "id" does not stop inside "uid".
    const std::string name = " " + attribute + "=\"";
    for (auto at = document.find(tag); at != std::string::npos; at = document.find(tag, at + 1)) {
        const auto end = document.find('>', at);
        const auto found = document.find(name, at);
        // A hit beyond the tag's closing bracket belongs to a later element. An element without
        // the attribute adds nothing, so the result can be shorter than the number of elements.
        if (found == std::string::npos || found > end) continue;
        const auto valueStart = found + name.size();
        values.push_back(document.substr(valueStart, document.find('"', valueStart) - valueStart));
    }
    return values;
}

// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX" in upper-case hexadecimal, Y one of 8, 9, A, B.
bool isUpperCaseVersion4UUID(const std::string& text) {
    // 32 digits and 4 hyphens. Checking the length first also keeps the fixed indexes at the end
    // in range.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    // Index 14 opens the third group, which holds the version, and index 19 opens the fourth,
    // which holds the variant.
    return text[14] == '4' && std::string_view("89AB").find(text[19]) != std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// Golden documents: one cue of two lines at 23.98p in the 3840 x 2160 frame, byte for byte.

struct GoldenCase {
    // Used for the golden file and also as the test's name, so it may hold only letters, digits
    // and underscores.
    const char* file;
    // A function and not a finished style, so the style is built when the test runs and not while
    // tests are being registered.
    TextStyle (*style)();
};

TextStyle basicTitleStyle() {
    TextStyle style = defaultStyle();
    style.faceEffect.isEnabled = false;
    return style;
}

TextStyle backgroundBoxStyle() {
    TextStyle style = defaultStyle();
    style.isTextBackgroundEnabled = true;
    style.textBackgroundColor = "0.0 0.0 0.0 0.5";
    style.textBackgroundCornerRadius = 12;
    return style;
}

TextStyle dropShadowStyle() {
    TextStyle style = defaultStyle();
    // The values are given by position, so a new or reordered field in DropShadowEffect changes
    // what they set.
    style.dropShadowEffect = DropShadowEffect{true, FillType::color, Color{0, 0, 0, 1}, {}, 75, 1.5, 5, 315};
    return style;
}

TextStyle everythingOnStyle() {
    // Starts from the background box, so that box stays on together with all the effects set
    // below.
    TextStyle style = backgroundBoxStyle();
    style.alignment = TextStyle::TextAlignment::right;
    style.lineSpacing = 6;
    style.tracking = 25;
    style.position = Position{120, -432, 0};
    style.outlineEffect = OutlineEffect{true, FillType::color, Color{0, 0, 0, 1}, {}, 100, 0.5, 3};
    style.faceEffect.fillType = FillType::gradient;
    // Only the end colour is replaced; the rest of the gradient stays as the default style has it.
    style.faceEffect.gradient.endColor = Color{1, 0.8, 0, 1};
    style.glowEffect = GlowEffect{true, FillType::color, Color{1, 1, 0, 1}, {}, 40, 4, 10};
    style.dropShadowEffect = DropShadowEffect{true, FillType::color, Color{0, 0, 0, 1}, {}, 75, 1.5, 5, 315};
    return style;
}

// GoogleTest finds this by the argument's namespace and uses it to print the parameter by name.
void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.file; }

class GoldenDocument : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenDocument, MatchesByteForByteAndIsValid) {
    const GoldenCase& golden = GetParam();
    const std::string document =
        build({cue(1, 1'000, 3'500, "Welcome back to the show\nand thanks for watching")}, FPSOption::fps2398,
              golden.style());
    // Placed before the update branch, so a rewritten golden file has its document checked as
    // well.
    expectValidDocument(document, std::string("golden_") + golden.file, TESSALOOM_BINARY_DIR);

    const fs::path path = fs::path(TESSALOOM_SOURCE_DIR) / "tests/Modules/Captions/Core/data/fcpxml" /
                          (std::string(golden.file) + ".fcpxml");
    // Being set is enough, whatever the value. The run then rewrites the files and skips the
    // comparison, so a second run without the variable is needed to compare them.
    if (std::getenv("TESSALOOM_UPDATE_GOLDEN")) {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement. Binary mode here and in the read below keeps line endings as they are.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << document;
        GTEST_SKIP() << "rewrote " << path.string();
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path.string();
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(document, expected.str()) << "differs from " << path.string();
}

INSTANTIATE_TEST_SUITE_P(Templates, GoldenDocument,
                         testing::Values(GoldenCase{"default_style", defaultStyle},
                                         GoldenCase{"basic_title", basicTitleStyle},
                                         GoldenCase{"background_box", backgroundBoxStyle},
                                         GoldenCase{"drop_shadow", dropShadowStyle},
                                         GoldenCase{"everything_on", everythingOnStyle}),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.file); });

// ---------------------------------------------------------------------------------------------
// Times

TEST(FCPXMLDocument, WithoutCuesTheGapLastsOneSecondAndHoldsNoTitle) {
    // One second means 24 whole frames: 24 x 1000 = 24000 ticks at 24p, but 24 x 1001 = 24024 at
    // 23.98p, which is slightly more than a second.
    const std::string document = build({}, FPSOption::fps24, defaultStyle());
    EXPECT_NE(document.find("<sequence format=\"r1\" duration=\"24000/24000s\" tcStart=\"0s\""), std::string::npos);
    EXPECT_NE(document.find("<gap name=\"Gap\" offset=\"0s\" duration=\"24000/24000s\"></gap>\n"), std::string::npos);
    expectValidDocument(document, "no_cues_24p", TESSALOOM_BINARY_DIR);
    EXPECT_NE(build({}, FPSOption::fps2398, defaultStyle()).find("duration=\"24024/24000s\""), std::string::npos);
}

TEST(FCPXMLDocument, TitleTimesAreWholeFramesOfTheExactRate) {
    struct Row {
        FPSOption rate;
        std::uint64_t start, end;  // milliseconds
        const char* offset;
        const char* duration;
    };
    // In the first row, 1.0 s is 29.97 frames and rounds to 30, written as 30 x 1001 = 30030. The
    // end at 2.5 s is 74.93 frames and rounds to 75, and the 45 frames between them give 45045. A
    // length that comes to no frames is raised to one.
    const Row rows[] = {
        {FPSOption::fps2997, 1'000, 2'500, "30030/30000s", "45045/30000s"},
        {FPSOption::fps2398, 2'000, 2'000, "48048/24000s", "1001/24000s"},  // no length: one frame
        {FPSOption::fps2398, 2'000, 1'000, "48048/24000s", "1001/24000s"},  // ends before it starts
        {FPSOption::fps25, 0, 10, "0/25000s", "1000/25000s"},               // shorter than a frame
        {FPSOption::fps60, 500, 1'250, "30000/60000s", "45000/60000s"},
        // 60 ms and 180 ms are 1.5 and 4.5 frames at 25p: both round up.
        {FPSOption::fps25, 60, 180, "2000/25000s", "3000/25000s"},
        {FPSOption::fps50, 3'600'270, 3'600'310, "180014000/50000s", "2000/50000s"},
    };
    for (const Row& row : rows) {
        const std::string document = build({cue(1, row.start, row.end, "Hi")}, row.rate, defaultStyle());
        // Comparing with a list of one value also checks that the document holds exactly one
        // title.
        EXPECT_EQ(attributeValues(document, "title", "offset"), std::vector<std::string>{row.offset});
        EXPECT_EQ(attributeValues(document, "title", "duration"), std::vector<std::string>{row.duration});
    }
}

TEST(FCPXMLDocument, TheLastCueOfTheListDecidesTheLength) {
    const std::string document =
        build({cue(1, 0, 10'000, "long"), cue(2, 2'000, 3'000, "short")}, FPSOption::fps24, defaultStyle());
    // The second cue ends at 3 s, which is 72 frames or 72000 ticks. The first cue runs until 10 s
    // but stands earlier in the list, so it does not count.
    EXPECT_EQ(attributeValues(document, "sequence", "duration"), std::vector<std::string>{"72000/24000s"});
    EXPECT_EQ(attributeValues(document, "gap", "duration"), std::vector<std::string>{"72000/24000s"});
}

TEST(FCPXMLDocument, AnHourAt2398StaysOnTheSpeech) {
    // One cue every 2.5 s for an hour, each 2 s long.
    std::vector<Subtitles::Cue> cues;
    // Makes 1440 cues, the last one starting at 3597.5 s, far enough in for a small error per
    // frame to add up to something visible.
    for (std::uint64_t start = 0; start < 3'600'000; start += 2'500) {
        cues.push_back(cue(static_cast<std::int64_t>(cues.size() + 1), start, start + 2'000,
                           "Caption number " + std::to_string(cues.size() + 1)));
    }
    const std::string document = build(cues, FPSOption::fps2398, defaultStyle());
    expectValidDocument(document, "one_hour_2398", TESSALOOM_BINARY_DIR);

    const auto offsets = attributeValues(document, "title", "offset");
    ASSERT_EQ(offsets.size(), cues.size());
    // The exact frame is 1001/24000 s. Counting 24 frames to the second would put the last cue at
    // frame 86340, which is 3601.1 s, about 3.6 s late.
    const double frame = 1001.0 / 24000.0;
    double worst = 0;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        // Takes the ticks before the slash and divides by the 24000 ticks of a second at this
        // rate.
        const double written = std::stod(offsets[i].substr(0, offsets[i].find('/'))) / 24000.0;
        worst = std::max(worst, std::fabs(written - cues[i].startTime.timeInSeconds));
    }
    const double lastWritten = std::stod(offsets.back().substr(0, offsets.back().find('/'))) / 24000.0;
    EXPECT_EQ(cues.back().startTime.timeInSeconds, 3597.5);
    EXPECT_LE(std::fabs(lastWritten - 3597.5), frame) << offsets.back();
    // Rounding to the nearest frame can move a title by half a frame at most, so a larger distance
    // means drift.
    EXPECT_LE(worst, frame / 2) << "a title is further than half a frame from its cue";
}

TEST(FCPXMLDocument, CueTimesThatCannotBeWrittenAreAnErrorNamingTheCue) {
    struct Row {
        const char* name;
        Subtitles::Cue cue;
        const char* description;
    };
    // An ordinary cue is made first and one of its times is then overwritten with a value that
    // whole milliseconds cannot give.
    Subtitles::Cue notANumber = cue(7, 1'000, 2'000, "x");
    notANumber.endTime.timeInSeconds = std::nan("");
    Subtitles::Cue negative = cue(8, 1'000, 2'000, "x");
    negative.startTime.timeInSeconds = -1.5;
    // The middle row's end is 4 x 10^15 s. At 24000 ticks a second that is about 9.6 x 10^19,
    // beyond the 9.2 x 10^18 that a signed 64-bit number can hold.
    const Row rows[] = {
        {"NotANumber", notANumber,
         "The titles could not be written: the time nan s of cue 7 cannot be expressed at 23.98p."},
        {"HoursBeyondAnyFrame", cue(9, 1'000, 4'000'000'000'000'000'000, "x"),
         "The titles could not be written: the time 4000000000000000.0 s of cue 9 cannot be expressed at 23.98p."},
        {"Negative", negative, "The titles could not be written: cue 8 has a time before the start (-1.5 s)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            // A good cue goes first, so the message has to name the failing cue by its own
            // position, 7, 8 or 9, and not by its second place in the list.
            build({cue(1, 0, 500, "fine"), row.cue}, FPSOption::fps2398, defaultStyle());
            ADD_FAILURE() << "no error";
        } catch (const FCPXMLConverterError& error) {
            EXPECT_EQ(error.kind(), FCPXMLConverterError::Kind::invalidContent);
            EXPECT_EQ(error.localizedDescription(), row.description);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Names, identifiers and text

TEST(FCPXMLDocument, TheNameIsEscapedInTheEventAndTheProject) {
    const std::string document = build({}, FPSOption::fps25, defaultStyle(), false, "Tom & Jerry's <cut>");
    EXPECT_NE(document.find("<event name=\"Tom &amp; Jerry&apos;s &lt;cut&gt;\" uid="), std::string::npos);
    EXPECT_NE(document.find("<project name=\"Tom &amp; Jerry&apos;s &lt;cut&gt; Project\" uid="), std::string::npos);
    // Text that already looks escaped is escaped once more, so the name reads back exactly as it
    // was given.
    EXPECT_NE(build({}, FPSOption::fps25, defaultStyle(), false, "R&amp;D").find("<event name=\"R&amp;amp;D\""),
              std::string::npos);
    expectValidDocument(document, "escaped_name", TESSALOOM_BINARY_DIR);
}

TEST(FCPXMLDocument, TheVerticalFrameSwapsWidthAndHeight) {
    const std::string document = build({cue(1, 0, 1'000, "Up")}, FPSOption::fps30, defaultStyle(), true);
    EXPECT_NE(document.find("<format id=\"r1\" name=\"FFVideoFormat1080pfps30\" frameDuration=\"1000/30000s\" "
                            "width=\"2160.0\" height=\"3840.0\" colorSpace=\"1-1-1 (Rec. 709)\"/>\n"),
              std::string::npos);
}

TEST(FCPXMLDocument, TheEventIsFixedAndEveryProjectIsNew) {
    // Calls the writer directly, without the fixed environment, because this test is about what
    // the default one supplies: a new project identifier each time and the current user's name.
    const std::string first = makeFCPXMLDocument({}, "A", FPSOption::fps24, false, defaultStyle());
    const std::string second = makeFCPXMLDocument({}, "A", FPSOption::fps24, false, defaultStyle());
    const auto firstProject = attributeValues(first, "project", "uid");
    const auto secondProject = attributeValues(second, "project", "uid");
    ASSERT_EQ(firstProject.size(), 1u);
    ASSERT_EQ(secondProject.size(), 1u);
    EXPECT_NE(firstProject, secondProject);
    EXPECT_TRUE(isUpperCaseVersion4UUID(firstProject[0])) << firstProject[0];
    EXPECT_EQ(attributeValues(first, "event", "uid"), std::vector<std::string>{"74B18E07-2E78-467B-8081-3558743FED95"});
    EXPECT_EQ(attributeValues(second, "event", "uid"), attributeValues(first, "event", "uid"));
    // The address of the template names the user who runs the export.
    EXPECT_EQ(attributeValues(first, "effect", "src"),
              std::vector<std::string>{"file:///Users/" + platform::currentUserName() +
                                       "/Movies/Motion%20Templates.localized/Titles.localized/"
                                       "TessaloomTitles.localized/TextEffectsTitle.moti"});
}

TEST(FCPXMLDocument, StyleIdentifiersFollowPositionsUnlessTwoCuesShareOne) {
    // Positions need not be in order or positive, as long as they differ; -2 simply gives "ts-2".
    const std::vector<Subtitles::Cue> distinct{cue(5, 0, 1'000, "a"), cue(9, 1'000, 2'000, "b"), cue(-2, 2'000, 3'000, "c")};
    const std::string plain = build(distinct, FPSOption::fps25, defaultStyle());
    EXPECT_EQ(attributeValues(plain, "text-style-def", "id"), (std::vector<std::string>{"ts5", "ts9", "ts-2"}));
    EXPECT_EQ(attributeValues(plain, "title", "name"),
              (std::vector<std::string>{"Subtitles 5", "Subtitles 9", "Subtitles -2"}));
    expectValidDocument(plain, "positions_distinct", TESSALOOM_BINARY_DIR);

    // Positions 2, 2, 1: by position the ids would repeat; by place they are ts1, ts2, ts3.
    const std::vector<Subtitles::Cue> repeated{cue(2, 0, 1'000, "a"), cue(2, 1'000, 2'000, "b"), cue(1, 2'000, 3'000, "c")};
    const std::string fixed = build(repeated, FPSOption::fps25, defaultStyle());
    // One repeated position switches the whole document to numbering by place. The third cue has a
    // position of its own, 1, but still becomes ts3, since ts1 is taken by the first.
    EXPECT_EQ(attributeValues(fixed, "text-style-def", "id"), (std::vector<std::string>{"ts1", "ts2", "ts3"}));
    // The references have to change together with the definitions, or a title would point to
    // another cue's style. The title names below keep the positions, even repeated ones.
    EXPECT_EQ(attributeValues(fixed, "text-style", "ref"), (std::vector<std::string>{"ts1", "ts2", "ts3"}));
    EXPECT_EQ(attributeValues(fixed, "title", "name"),
              (std::vector<std::string>{"Subtitles 2", "Subtitles 2", "Subtitles 1"}));
    expectValidDocument(fixed, "positions_repeated", TESSALOOM_BINARY_DIR);
}

TEST(FCPXMLDocument, TextThatXMLCannotCarryStillGivesAValidDocument) {
    TextStyle style = defaultStyle();
    // The literal is split because F is a hexadecimal digit: written in one piece, the escape
    // would take it in and become 1F.
    style.font = "Odd\x01" "Font & Co";
    style.fontFace = "Bold \"Italic\"";
    // The length of 15 is given because the text holds a zero character, at which a plain C string
    // would end.
    const std::string text = std::string("ASR\x0B noise\0here", 15) + " <b>&amp;</b> \xFF\nsecond line";
    const std::string document =
        build({cue(1, 0, 1'000, text)}, FPSOption::fps2398, style, false, std::string("Name\x1F\x7F", 6));
    // Control characters are dropped, the byte FF, which is not valid UTF-8, becomes the
    // replacement character EF BF BD, and the line break is kept. The "&amp;" in the cue is plain
    // text and so has its ampersand escaped again.
    EXPECT_NE(document.find("<text-style ref=\"ts1\">ASR noisehere &lt;b&gt;&amp;amp;&lt;/b&gt; \xEF\xBF\xBD\n"
                            "second line</text-style>"),
              std::string::npos);
    EXPECT_NE(document.find("<text-style font=\"OddFont &amp; Co\" fontSize=\"50.0\" fontFace=\"Bold &quot;Italic&quot;\""),
              std::string::npos);
    expectValidDocument(document, "illegal_characters", TESSALOOM_BINARY_DIR);
}

// ---------------------------------------------------------------------------------------------
// Every rate with every template, in both frames, with awkward texts: all valid.

TEST(FCPXMLDocument, EveryRateAndTemplateGivesAValidDocument) {
    // The first cue's 40 ms are less than one frame at 24p (41.7 ms), and the second has neither
    // length nor text. The others bring many lines, quotes and brackets, a CRLF, a Unicode line
    // separator and a time past one hour.
    const std::vector<Subtitles::Cue> cues{
        cue(1, 0, 40, "tiny"),
        cue(2, 1'000, 1'000, ""),
        cue(3, 1'500, 4'000, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"),
        cue(4, 4'000, 6'250, "Quotes \"x\" & 'y' < z >\r\nCRLF line\xE2\x80\xA8" "LS line"),
        cue(5, 3'600'000, 3'602'000, "an hour in"),
    };
    const std::pair<const char*, TextStyle> styles[] = {
        {"effects", defaultStyle()}, {"basic", basicTitleStyle()}, {"box", everythingOnStyle()}};
    int index = 0;
    for (const FPSOption rate : allFPSOptions) {
        for (const auto& [templateName, style] : styles) {
            // The counter runs on across rates. With three templates, one rate gives horizontal,
            // vertical, horizontal and the next the reverse, so two neighbouring rates show each
            // template in both frames.
            const bool vertical = index++ % 2 == 1;
            const std::string name = std::string("sweep_") + std::string(caseName(rate)) + "_" + templateName;
            expectValidDocument(build(cues, rate, style, vertical, name), name, TESSALOOM_BINARY_DIR);
        }
        // A document without cues has no title to carry a style, so one per rate is enough.
        expectValidDocument(build({}, rate, defaultStyle()), std::string("sweep_") + std::string(caseName(rate)) + "_empty", TESSALOOM_BINARY_DIR);
    }
}

TEST(FCPXMLDocument, OurOwnChecksCatchBrokenDocuments) {
    const std::string good = build({cue(1, 0, 1'000, "a"), cue(2, 1'000, 2'000, "b")}, FPSOption::fps24, defaultStyle());
    // The starting document has to be free of problems, so that whatever is reported below comes
    // from the one change made.
    ASSERT_TRUE(fcpxmltest::documentProblems(good).empty());
    const auto broken = [&good](const std::string& from, const std::string& to) {
        std::string copy = good;
        // Only the first match is replaced. If the text is not there, the expectation names it and
        // the replace then throws, so a change in the writer's format cannot pass unnoticed.
        const auto at = copy.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        copy.replace(at, from.size(), to);
        return fcpxmltest::documentProblems(copy);
    };
    EXPECT_FALSE(broken("ref=\"r2\"", "ref=\"r9\"").empty());
    // The second definition now repeats the first one's id, and the second title's reference to
    // ts2 has lost its target.
    EXPECT_FALSE(broken("id=\"ts2\"", "id=\"ts1\"").empty());
    // The first title starts at 0/24000s, so this offset is the second title's.
    EXPECT_FALSE(broken("offset=\"24000/24000s\"", "offset=\"-24000/24000s\"").empty());
    EXPECT_FALSE(broken("offset=\"24000/24000s\"", "offset=\"1.5s\"").empty());
    EXPECT_FALSE(broken("offset=\"0/24000s\"", "offset=\"48000/24000s\"").empty());      // out of order
    // The sequence and the gap last 48000/24000s here, so the first match is the duration of the
    // first title.
    EXPECT_FALSE(broken("duration=\"24000/24000s\"", "duration=\"0/24000s\"").empty());  // lasts nothing
    EXPECT_FALSE(broken(">a<", ">\x01<").empty());
}

TEST(FCPXMLDocument, TheDTDCheckRejectsWhatOurOwnChecksLetThrough) {
    // The DTD is looked for outside the test's own data, so the test is skipped where it is not
    // present.
    if (!std::filesystem::exists(fcpxmltest::dtdPath())) GTEST_SKIP() << "no DTD beside the checkout";
    std::string document = build({cue(1, 0, 1'000, "a")}, FPSOption::fps24, defaultStyle());
    // 18 is the length of the text being replaced, quotes included.
    document.replace(document.find("alignment=\"center\""), 18, "alignment=\"middle\"");
    // Shows that the altered value gets past the structural checks, so the failure expected next
    // has to come from the DTD.
    ASSERT_TRUE(fcpxmltest::documentProblems(document).empty());
    // Catches the failure that the helper records and passes only if there is exactly one, not
    // fatal, with this text in it.
    EXPECT_NONFATAL_FAILURE(expectValidDocument(document, "dtd_must_reject", TESSALOOM_BINARY_DIR), "is not valid FCPXML 1.10");
}

}  // namespace
