/*
 * Pins down the UTF-8 helpers on literal byte strings: walking by code point, repair, character
 * classes, line ends, trimming, case, graphemes, composition and the bridge to ICU strings. The
 * walking table drives one parameterised test that steps forward, checks validity, repairs and,
 * for valid text, steps back, so the code points of a row are the answer to all four. The other
 * tests keep their rows local. Positions are byte offsets that the walking functions move through
 * a reference, and -1 stands for an ill-formed read.
 */
#include "BaseKit/UnicodeText.h"

#include "BaseKit/ICUText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// --- walking ---

struct Walk {
    const char* name;
    std::string text;
    std::vector<std::int32_t> codePoints;  // -1 for each maximal ill-formed subpart
};

// The number of -1 entries follows from where a sequence first turns invalid. C0 can start
// nothing, so C0 AF is two subparts. E0 must be followed by A0 to BF, so E0 80 AF breaks at once
// and gives three. E2 82 is a good beginning, so it counts as one when A follows.
const std::vector<Walk> walks = {
    {"ascii", "Hi!", {'H', 'i', '!'}},
    {"twoBytes", "\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
    {"threeBytes", "\xE6\x9D\xB1\xE4\xBA\xAC", {0x6771, 0x4EAC}},
    {"fourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
    {"loneContinuation", "a\x80z", {'a', -1, 'z'}},
    {"overlongTwoBytes", "\xC0\xAF", {-1, -1}},
    {"overlongThreeBytes", "\xE0\x80\xAF", {-1, -1, -1}},
    {"surrogate", "\xED\xA0\x80", {-1, -1, -1}},
    {"aboveU10FFFF", "\xF4\x90\x80\x80", {-1, -1, -1, -1}},
    {"leadF5", "\xF5\x80", {-1, -1}},
    // A broken sequence is one subpart; the byte that breaks it starts the next read.
    {"brokenByAscii", "\xE2\x82" "A", {-1, 'A'}},
    {"truncatedAtEnd", "ok\xF0\x9F\x98", {'o', 'k', -1}},
    {"truncatedThenValid", "\xF0\x9F\xC3\xA9", {-1, 0xE9}},
};

class UnicodeWalkTest : public ::testing::TestWithParam<Walk> {};

// Validity and the repaired text are derived from the row's code points, so a new row needs
// nothing beyond its name, bytes and code points.
TEST_P(UnicodeWalkTest, ForwardBackwardValidityAndRepair) {
    const Walk& row = GetParam();
    std::vector<std::int32_t> forward;
    for (std::size_t i = 0; i < row.text.size();) {
        const std::size_t before = i;
        forward.push_back(basekit::nextCodePoint(row.text, i));
        // A read that did not move i would keep this loop running forever, so a failure has to
        // leave the test here instead of going on.
        ASSERT_GT(i, before);
    }
    EXPECT_EQ(forward, row.codePoints);

    const bool valid = std::find(row.codePoints.begin(), row.codePoints.end(), -1) == row.codePoints.end();
    EXPECT_EQ(basekit::isValidUTF8(row.text), valid);

    // Repair: one U+FFFD per subpart, every valid code point kept; ICU's conversion agrees.
    std::string expected;
    for (const std::int32_t c : row.codePoints) {
        if (c < 0) expected += "\xEF\xBF\xBD";
        else basekit::appendUTF8(expected, static_cast<std::uint32_t>(c));
    }
    EXPECT_EQ(basekit::repairedUTF8(row.text), expected);
    EXPECT_EQ(basekit::utf8String(basekit::unicodeString(row.text)), expected);

    if (valid) {  // backward over valid text meets the same code points
        std::vector<std::int32_t> backward;
        // previousCodePoint lowers end to the start of the code point it read, but leaves it alone
        // when it returns -1. On broken text the loop below would therefore not finish, which is
        // why it runs for valid rows alone. Inserting at the front restores reading order.
        std::size_t end = row.text.size();
        while (end > 0) backward.insert(backward.begin(), basekit::previousCodePoint(row.text, 0, end));
        EXPECT_EQ(backward, row.codePoints);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, UnicodeWalkTest, ::testing::ValuesIn(walks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnicodeText, PreviousCodePointFailsInPlaceAndKeepsToItsBegin) {
    // Byte 0 is a, bytes 1 and 2 are é, and byte 3 is a stray continuation byte.
    const std::string text = "a\xC3\xA9\x80";
    std::size_t end = text.size();
    EXPECT_EQ(basekit::previousCodePoint(text, 0, end), -1);
    EXPECT_EQ(end, text.size());
    // With the stray byte left out, é is read whole and end lands on its lead byte at 1.
    end = 3;
    EXPECT_EQ(basekit::previousCodePoint(text, 0, end), 0xE9);
    EXPECT_EQ(end, 1u);
    end = 3;
    EXPECT_EQ(basekit::previousCodePoint(text, 2, end), -1) << "the lead byte lies before `begin`";
}

TEST(UnicodeText, Utf8PrefixAndAppend) {
    // The euro sign takes bytes 1 to 3, so limits of 2 and 3 fall inside it and the prefix backs
    // up to a; a limit of 4 takes it whole.
    const std::string text = "a\xE2\x82\xAC" "b";  // a€b
    EXPECT_EQ(basekit::utf8Prefix(text, 0), "");
    EXPECT_EQ(basekit::utf8Prefix(text, 2), "a");
    EXPECT_EQ(basekit::utf8Prefix(text, 3), "a");
    EXPECT_EQ(basekit::utf8Prefix(text, 4), "a\xE2\x82\xAC");
    EXPECT_EQ(basekit::utf8Prefix(text, 99), text);

    std::string out;
    // Surrogates and values above 0x10FFFF are refused without touching out, so a caller can go on
    // appending to the same string.
    EXPECT_FALSE(basekit::appendUTF8(out, 0xD800));
    EXPECT_FALSE(basekit::appendUTF8(out, 0x110000));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(basekit::appendUTF8(out, 0x10FFFF));
    EXPECT_EQ(out, "\xF4\x8F\xBF\xBF");
}

// --- classes ---

TEST(UnicodeText, CharacterClasses) {
    struct Row {
        std::int32_t c;
        bool whiteSpace, lineBreak, letterOrDigit, punctuation;
    };
    // White space and line breaks are kept apart: a tab is the first and not the second, a newline
    // the reverse. The combined check must equal either of the two.
    const Row rows[] = {
        {' ', true, false, false, false},     {'\t', true, false, false, false},
        {0xA0, true, false, false, false},    // NBSP
        {0x3000, true, false, false, false},  // ideographic space
        {0x200B, false, false, false, false},  // zero width space is a format character, not a space
        {'\n', false, true, false, false},    {'\r', false, true, false, false},
        {0x0B, false, true, false, false},    {0x0C, false, true, false, false},
        {0x85, false, true, false, false},    {0x2028, false, true, false, false},
        {0x2029, false, true, false, false},  {'a', false, false, true, false},
        {'7', false, false, true, false},     {0x6771, false, false, true, false},  // 東
        {0x0663, false, false, true, false},  // Arabic-Indic three
        {0x0301, false, false, true, false},  // combining acute: a mark counts with its word
        {',', false, false, false, true},     {'-', false, false, false, true},
        {0x2014, false, false, false, true},  // em dash
        {0xBF, false, false, false, true},    // ¿
        {'+', false, false, false, false},    // a symbol, not punctuation
        {0x1F600, false, false, false, false},
        {-1, false, false, false, false},     // ill-formed belongs to no class
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.c);
        EXPECT_EQ(basekit::isWhiteSpace(row.c), row.whiteSpace);
        EXPECT_EQ(basekit::isLineBreak(row.c), row.lineBreak);
        EXPECT_EQ(basekit::isWhiteSpaceOrLineBreak(row.c), row.whiteSpace || row.lineBreak);
        EXPECT_EQ(basekit::isLetterOrDigit(row.c), row.letterOrDigit);
        EXPECT_EQ(basekit::isPunctuation(row.c), row.punctuation);
    }
    // The accent is a mark and also passes isLetterOrDigit in the table above; a plain letter is
    // no mark.
    EXPECT_TRUE(basekit::isMark(0x0301));
    EXPECT_FALSE(basekit::isMark('e'));
}

TEST(UnicodeText, LineTerminators) {
    // Holds LF, CR LF, CR, U+0085, U+2028 and U+2029 in turn, then vertical tab and form feed,
    // which isLineBreak accepts but which end no line here. The final E2 80 is a separator cut
    // short; it must count as text, without a read beyond the end.
    const std::string text = "a\nb\r\nc\rd\xC2\x85" "e\xE2\x80\xA8" "f\xE2\x80\xA9" "g\x0B\x0Ch\xE2\x80";
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The length is 0 where no terminator starts, 2 for CR LF and for the bytes of U+0085, and
        // 3 for U+2028. Skipping the full length keeps CR LF from yielding an empty line between
        // its two bytes.
        if (const std::size_t length = basekit::lineTerminatorLength(text, i)) {
            lines.push_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            // Stepping by single bytes is enough, since the first byte of a terminator cannot
            // occur inside another valid UTF-8 character.
            ++i;
        }
    }
    // The last line has no terminator, so the loop leaves it over.
    lines.push_back(text.substr(start));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g\x0B\x0Ch\xE2\x80"}));
    EXPECT_EQ(basekit::lineTerminatorLength(text, text.size()), 0u);
}

TEST(UnicodeText, Trimming) {
    struct Row {
        std::string text, whiteSpace, whiteSpaceAndLineBreaks;
    };
    // The second column trims white space alone, so a line break at either end stops it: in the
    // third row the outer line breaks shield the spaces behind them and the text comes back
    // unchanged. The third column takes both kinds in any mixture.
    const Row rows[] = {
        {"", "", ""},
        {" \t a b \t ", "a b", "a b"},
        {"\n a \r\n", "\n a \r\n", "a"},
        {"\xC2\xA0word\xE3\x80\x80", "word", "word"},       // NBSP, ideographic space
        {"\xE2\x80\xA8line\xC2\x85", "\xE2\x80\xA8line\xC2\x85", "line"},
        {"\xEF\xBB\xBF" " 1 ", "\xEF\xBB\xBF" " 1", "\xEF\xBB\xBF" " 1"},  // a byte-order mark is no space
        {" \x80 x \xC3", "\x80 x \xC3", "\x80 x \xC3"},  // trimming stops at broken bytes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(basekit::trimmingWhiteSpace(row.text), row.whiteSpace);
        EXPECT_EQ(basekit::trimmingWhiteSpaceAndLineBreaks(row.text), row.whiteSpaceAndLineBreaks);
    }
}

// --- case ---

TEST(UnicodeText, CaseMappingIsFullAndLanguageNeutral) {
    struct Row {
        std::string text, lower, upper;
    };
    // Mapping can change the length, as with ß to SS, and depends on context: the last Σ of ΣΟΦΟΣ
    // gets another lower-case form than the first. Byte positions in the source therefore do not
    // carry over to the result.
    const Row rows[] = {
        {"Hello, World 42", "hello, world 42", "HELLO, WORLD 42"},
        {"Straße", "straße", "STRASSE"},                              // ß uppers to two letters
        {"ÉTÉ été", "été été", "ÉTÉ ÉTÉ"},
        {"İstanbul", "i\xCC\x87stanbul", "İSTANBUL"},                 // root locale: İ → i + dot above
        {"ıi", "ıi", "II"},                                          // dotless ı uppers to plain I
        {"ΣΟΦΟΣ", "σοφος", "ΣΟΦΟΣ"},                                  // final sigma
        {"a\xFF" "B", "a\xEF\xBF\xBD" "b", "A\xEF\xBF\xBD" "B"},      // broken bytes become U+FFFD
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(basekit::lowercased(row.text), row.lower);
        EXPECT_EQ(basekit::uppercased(row.text), row.upper);
    }
}

// --- graphemes ---

TEST(UnicodeText, GraphemeCounts) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t count;
    };
    // Marks and joiners add nothing to a count: the combining row has two letters with one and two
    // marks and gives 2, and the family row has three emoji linked by two joiners and gives 1.
    const Row rows[] = {
        {"empty", "", 0},
        {"ascii", "abc def", 7},
        {"crlfIsOne", "a\r\nb", 3},
        {"loneCr", "a\rb", 3},
        {"precomposed", "\xC3\xA9", 1},
        {"combining", "e\xCC\x81" "e\xCC\x81\xCC\xA3", 2},
        {"flag", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1},                       // 🇫🇷
        {"skinTone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},                   // 👍🏽
        {"zwjFamily", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
        {"hangulJamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 1},             // 한 from jamo
        {"cjk", "東京", 2},
    };
    // One counter serves the whole table, so a text or position left over from an earlier row
    // would show up as a wrong count.
    basekit::GraphemeCounter counter;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(basekit::graphemeCount(row.text), row.count);
        EXPECT_EQ(counter.count(row.text), row.count);  // the reused iterator gives the same answers
    }
}

TEST(UnicodeText, DroppingLastGraphemes) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t count;
        std::string kept;
    };
    // The count is in graphemes, not bytes or code points: abcdé has six bytes but five graphemes,
    // so dropping four leaves a. Dropping more than there are gives an empty text instead of a
    // failure.
    const Row rows[] = {
        {"ascii", "Interview.srt", 4, "Interview"},
        {"shorter", "abc", 4, ""},
        {"none", "abc", 0, "abc"},
        {"empty", "", 4, ""},
        {"precomposed", "abcd\xC3\xA9", 4, "a"},                // abcdé
        {"combining", "ab\x65\xCC\x81.srt", 4, "ab\x65\xCC\x81"},  // the accent stays with its e
        {"flag", "x\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7srt", 4, "x"},  // x🇫🇷srt: the flag is one
        {"crlf", "a\r\nbcd", 4, "a"},  // CR LF is one character
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(basekit::droppingLastGraphemes(row.text, row.count), row.kept);
    }
}

// --- normalisation ---

TEST(UnicodeText, CanonicallyComposedForm) {
    struct Row {
        const char* name;
        std::string text;
        std::string composed;
    };
    // Marks are put in canonical order before composing: the dot below ranks before the acute, so
    // it joins the a and the acute stays behind on its own. Broken bytes are repaired on the way,
    // so the illFormed row still ends as valid UTF-8.
    const std::vector<Row> rows = {
        {"ascii", "Bold Italic", "Bold Italic"},
        {"empty", "", ""},
        {"combiningAcute", "Me\xCC\x81" "dium", "M\xC3\xA9" "dium"},   // e + U+0301 -> é
        {"alreadyComposed", "M\xC3\xA9" "dium", "M\xC3\xA9" "dium"},
        {"reorderedMarks", "a\xCC\x81\xCC\xA3", "\xE1\xBA\xA1\xCC\x81"},  // a, acute, dot below -> ạ + acute
        {"hangulJamo", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},    // ᄀ + ᅡ -> 가
        {"angstromSign", "\xE2\x84\xAB", "\xC3\x85"},                   // U+212B -> Å (a singleton)
        {"illFormed", "B\xFFld", "B\xEF\xBF\xBDld"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(basekit::canonicallyComposed(row.text), row.composed);
    }
}

TEST(UnicodeText, ComposedFormsCompareByCodePoint) {
    // UTF-8 byte order is scalar-value order even across lengths: U+FF21 (three bytes) sorts above
    // U+00E9 (two bytes) and below U+1F600 (four), which a UTF-16 comparison gets wrong for U+1F600.
    const std::string fullwidthA = basekit::canonicallyComposed("\xEF\xBC\xA1");
    const std::string eAcute = basekit::canonicallyComposed("e\xCC\x81");
    const std::string emoji = basekit::canonicallyComposed("\xF0\x9F\x98\x80");
    // The first bytes decide here: C3 for é, EF for the fullwidth A, F0 for the emoji. In UTF-16
    // the emoji would start with D83D, below FF21, and sort before the fullwidth A.
    EXPECT_LT(eAcute, fullwidthA);
    EXPECT_LT(fullwidthA, emoji);
    // Composing folds no case, so B (0x42) still sorts before b (0x62).
    EXPECT_LT(basekit::canonicallyComposed("Bold"), basekit::canonicallyComposed("bold"));
}

// --- ICU bridge ---

TEST(UnicodeText, IcuBridgeRoundTrips) {
    const std::string text = "Ünïcödé 東京 \xF0\x9F\x98\x80";
    const icu::UnicodeString unicode = basekit::unicodeString(text);
    // Seven letters, a space, two ideographs, another space and the two units of the emoji make
    // 13.
    EXPECT_EQ(unicode.length(), 13);  // UTF-16 units: the emoji takes two
    EXPECT_EQ(basekit::utf8String(unicode), text);
    EXPECT_TRUE(basekit::unicodeString("").isEmpty());
}

TEST(UnicodeText, IcuBridgeRefusesTextsLongerThanICUCounts) {
    // A view that claims more bytes than int32_t counts; it is refused before a byte is read.
    const char byte = 'x';
    // Making the view stores a pointer and a length and reads nothing, so the test needs no text
    // of that size in memory.
    const std::string_view huge(&byte, basekit::maxICUTextBytes + 1);
    EXPECT_THROW(basekit::unicodeString(huge), std::length_error);
}

}  // namespace
