/*
 * Tests the free functions on AttributedText, a text whose ranges carry attributes. The search
 * functions report where a text occurs, the styling functions change attributes at such
 * occurrences or over the whole text, and the editing functions replace or trim characters. They
 * return a new value, except trimCharactersInSet, which changes its argument. Ranges are written
 * as {location, length} in UTF-16 units, and runs() lists neighbouring stretches of differing
 * attributes, which is what the style tests compare.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QString>
#include <optional>
#include <vector>

#include "ViewKit/AttributedText.h"

namespace {

using basekit::AttributedText;
using basekit::TextAttributes;
using basekit::TextRange;

// One search. Only the ranges are listed; the test works out from them what the other search
// functions should return.
struct SearchCase {
    const char* name;
    QString text;
    QString of;
    Qt::CaseSensitivity options;
    std::vector<TextRange> expected;
};

TEST(AttributedTextSearchTest, FindsNonOverlappingOccurrencesLeftToRight) {
    // The search goes on behind each match, so "aaaaa" gives matches at 0 and 2 and leaves the
    // last letter over. In the UTF-16 case each emoji takes two units, which puts the two x at 2
    // and 5 and not at 1 and 3.
    const std::vector<SearchCase> cases = {
        {"equal letters do not overlap", "aaaa", "aa", Qt::CaseSensitive, {{0, 2}, {2, 2}}},
        {"odd count leaves the tail", "aaaaa", "aa", Qt::CaseSensitive, {{0, 2}, {2, 2}}},
        {"empty text", "", "a", Qt::CaseSensitive, {}},
        {"empty search text", "abc", "", Qt::CaseSensitive, {}},
        {"no match", "abc", "d", Qt::CaseSensitive, {}},
        {"longer search text", "ab", "abc", Qt::CaseSensitive, {}},
        {"case honoured", "aAa", "A", Qt::CaseSensitive, {{1, 1}}},
        {"options ignore case", "aAa", "A", Qt::CaseInsensitive, {{0, 1}, {1, 1}, {2, 1}}},
        {"positions in UTF-16 units", QString::fromUtf8("\xF0\x9F\x98\x80x\xF0\x9F\x98\x80x"), "x",
         Qt::CaseSensitive, {{2, 1}, {5, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(basekit::ranges(c.text, c.of, c.options), c.expected);
        std::vector<qsizetype> starts, ends;
        for (const auto& r : c.expected) {
            starts.push_back(r.location);
            ends.push_back(r.upperBound());
        }
        // These must name the starts and ends of the very ranges that ranges returns, and index
        // and endIndex the first of each, or nullopt when there is no match.
        EXPECT_EQ(basekit::indices(c.text, c.of, c.options), starts);
        EXPECT_EQ(basekit::endIndices(c.text, c.of, c.options), ends);
        const auto first = basekit::index(c.text, c.of, c.options);
        const auto firstEnd = basekit::endIndex(c.text, c.of, c.options);
        if (c.expected.empty()) {
            EXPECT_EQ(first, std::nullopt);
            EXPECT_EQ(firstEnd, std::nullopt);
        } else {
            EXPECT_EQ(first, c.expected.front().location);
            EXPECT_EQ(firstEnd, c.expected.front().upperBound());
        }
    }
}

TEST(AttributedTextStyleTest, SetColorWithoutMatchLeavesTheValueUnchanged) {
    const AttributedText text("hello world", {.underlineStyle = 1});
    // Without an occurrence the result equals the input, attributes included, so a caller need not
    // check first whether the text occurs.
    EXPECT_EQ(basekit::setColor(text, QStringLiteral("xyz"), captions::Color::white()), text);
    EXPECT_EQ(basekit::setFont(text, QStringLiteral(""), QFont("Serif", 20)), text);
}

TEST(AttributedTextStyleTest, SetColorStylesOnlyTheOccurrencesAndKeepsOtherAttributes) {
    const captions::Color red{1, 0, 0, 1};
    const AttributedText text("ab ab", {.underlineStyle = 1});
    const AttributedText styled = basekit::setColor(text, QStringLiteral("ab"), red);
    EXPECT_EQ(styled.text(), text.text());
    // The colour is added to the attributes already there, so the underline stays everywhere. The
    // uncoloured space at position 2 now differs from its neighbours and splits the text into
    // three runs.
    const std::vector<basekit::StyledRun> expected = {
        {{0, 2}, {.color = red, .underlineStyle = 1}},
        {{2, 1}, {.underlineStyle = 1}},
        {{3, 2}, {.color = red, .underlineStyle = 1}},
    };
    EXPECT_EQ(styled.runs(), expected);
}

TEST(AttributedTextStyleTest, MakeUnderscoredSetsStyleTwoOnEachOccurrence) {
    const AttributedText styled = basekit::makeUnderscored(AttributedText("x-x-y"), QStringLiteral("x"));
    for (qsizetype i = 0; i < styled.text().size(); ++i) {
        SCOPED_TRACE(i);
        // In "x-x-y" the x stands at 0 and 2. The other characters must have no underline value at
        // all, which is not the same as an underline of 0.
        const auto expected = styled.text()[i] == u'x' ? std::optional<int>(2) : std::nullopt;
        EXPECT_EQ(styled.attributesAt(i).underlineStyle, expected);
    }
}

TEST(AttributedTextStyleTest, SetFontWithListStylesEveryListedText) {
    const QFont bold("Sans", 18, QFont::Bold);
    const AttributedText text("one two three");
    // A listed text that does not occur, here "four", is passed over. Position 0 lies in "one", 4
    // starts "two", which is not listed, and 12 is the last letter of "three".
    const AttributedText styled = basekit::setFont(text, std::vector<QString>{"one", "three", "four"}, bold);
    EXPECT_EQ(styled.attributesAt(0).font, bold);
    EXPECT_EQ(styled.attributesAt(4).font, std::nullopt);
    EXPECT_EQ(styled.attributesAt(12).font, bold);
    EXPECT_EQ(basekit::setFont(text, std::vector<QString>{"none"}, bold), text);
}

TEST(AttributedTextStyleTest, ChangeLineReplacesAnyEarlierParagraphStyleOverTheWholeText) {
    const captions::Color red{1, 0, 0, 1};
    // The red b is there to show that the paragraph style covers the whole text without disturbing
    // other attributes.
    const AttributedText first = basekit::changeLine(basekit::setColor(AttributedText("abc"), u"b", red), 10, 2);
    const AttributedText second = basekit::changeLine(first, 14, 3);
    // The first argument fills two fields and the second the last one, so 14 and 3 give {14, 14,
    // 3}. Nothing of the earlier 10 and 2 may remain.
    const basekit::ParagraphStyle expected{14, 14, 3};
    for (qsizetype i = 0; i < 3; ++i) EXPECT_EQ(second.attributesAt(i).paragraphStyle, expected);
    EXPECT_EQ(second.attributesAt(1).color, red);
    // The paragraph style is the same throughout, but the red b still separates a from c.
    EXPECT_EQ(second.runs().size(), 3u);
}

// One replacement in "hello world": the range to take out, the text to put there, and the text and
// runs that should result.
struct ReplaceCase {
    const char* name;
    TextRange in;
    QString with;
    QString expectedText;
    std::vector<basekit::StyledRun> expectedRuns;
};

TEST(AttributedTextEditTest, ReplaceSubstringTakesTheStyleOfTheReplacedText) {
    const captions::Color red{1, 0, 0, 1};
    // "hello world" with "world" red.
    const AttributedText text = basekit::setColor(AttributedText("hello world"), u"world", red);
    const TextAttributes plain;
    const TextAttributes redAttrs{.color = red};
    // New text takes the style of the first character it replaces. The range {4, 3} covers "o w"
    // and starts in the plain part, so "-" is plain and the runs have lengths 5 and 4. The empty
    // range at 11 replaces nothing and takes the style of the red d before it, which makes that
    // run 6 long.
    const std::vector<ReplaceCase> cases = {
        {"inside the red run", {6, 5}, "there", "hello there", {{{0, 6}, plain}, {{6, 5}, redAttrs}}},
        {"across both runs", {4, 3}, "-", "hell-orld", {{{0, 5}, plain}, {{5, 4}, redAttrs}}},
        {"empty range inherits the previous character", {11, 0}, "!", "hello world!",
         {{{0, 6}, plain}, {{6, 6}, redAttrs}}},
        {"deletion", {0, 6}, "", "world", {{{0, 5}, redAttrs}}},
        {"whole text", {0, 11}, "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedText replaced = basekit::replaceSubstring(text, c.in, c.with);
        EXPECT_EQ(replaced.text(), c.expectedText);
        EXPECT_EQ(replaced.runs(), c.expectedRuns);
    }
    // The cases share this one source, so replaceSubstring has to work on a copy.
    EXPECT_EQ(text.text(), QStringLiteral("hello world"));
}

struct TrimCase {
    const char* name;
    QString text;
    QString expected;
};

TEST(AttributedTextEditTest, TrimmingRemovesSetCharactersAtBothEndsOnly) {
    const std::vector<TrimCase> cases = {
        {"outer spaces go, inner stays", "  a b \n", "a b"},
        {"only set characters", " \t\n ", ""},
        {"nothing to trim", "a b", "a b"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The underline lets the comparison below also show that the characters kept by trimming
        // keep their attributes.
        const AttributedText source(c.text, {.underlineStyle = 1});
        const AttributedText trimmed = basekit::attributedStringByTrimmingCharacterSet(source, basekit::whitespaceCharacterSet());
        EXPECT_EQ(trimmed, AttributedText(c.expected, {.underlineStyle = 1}));
        // The variant that edits its argument must end with the same value as the one that returns
        // a new text.
        AttributedText inPlace = source;
        basekit::trimCharactersInSet(inPlace, basekit::whitespaceCharacterSet());
        EXPECT_EQ(inPlace, trimmed);
    }
}

TEST(AttributedTextEditTest, TrimmingTreatsASurrogatePairAsOneCharacter) {
    const char32_t grin = 0x1F600;
    // The set is a predicate over whole code points. A single UTF-16 unit holds at most 0xFFFF, so
    // trimming unit by unit would never match 0x1F600 and would leave the faces in place.
    const auto isGrin = [](char32_t c) { return c == grin; };
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    const AttributedText trimmed =
        basekit::attributedStringByTrimmingCharacterSet(AttributedText(face + "a" + face + face), isGrin);
    EXPECT_EQ(trimmed.text(), QStringLiteral("a"));
}

TEST(AttributedTextMeasureTest, WidthOfStringGrowsWithTheTextAndIsZeroWhenEmpty) {
    const QFont font("Sans", 14);
    EXPECT_EQ(basekit::widthOfString("", font), 0.0);
    // Exact widths depend on the fonts installed, so the test only compares one width with
    // another.
    const qreal one = basekit::widthOfString("m", font);
    EXPECT_GT(one, 0.0);
    EXPECT_GT(basekit::widthOfString("mmmm", font), one);
}

}  // namespace
