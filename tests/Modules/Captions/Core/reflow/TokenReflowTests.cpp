#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReflowTestSupport.h"
#include "tests/support/LocalizedErrorAssertions.h"

using namespace captions;

namespace {

using reflowtest::cue;
using reflowtest::readFile;
using reflowtest::summaries;
using reflowtest::token;
using Strings = std::vector<std::string>;

class TokenReflow : public reflowtest::ReflowTest {};

TEST_F(TokenReflow, PunctuationJoinsItsWordAndTheWordEndsWithItsLastLetters) {
    const auto result = reflow({cue(1, 0, 1200, "Hello, world",
                                    {token(" Hello", 0, 500), token(",", 500, 600), token(" world", 700, 1200)})},
                               1, 1);
    // "Hello," ends where " Hello" ends (the comma holds no letter); the gap before "world" goes to it.
    EXPECT_EQ(summaries(result.cues), (Strings{"0-500 Hello,", "500-1200 world"}));
    EXPECT_EQ(readFile(result.url),
              "1\n00:00:00,000 --> 00:00:00,500\nHello,\n\n"
              "2\n00:00:00,500 --> 00:00:01,200\nworld\n\n");
}

TEST_F(TokenReflow, AWordTakesItsTimesAndFirstProbabilitiesFromItsTokens) {
    SubtitleToken first = token(" Ma", 100, 300, 0.5f);
    first.probability = 0.25f;
    first.logProbability = -1.5f;
    first.timestampProbability = 0.75f;
    first.timestampSumProbability = 0.875f;
    const auto result = reflow({cue(1, 100, 900, "Maybe.", {first, token("ybe", 300, 600, 0.25f), token(".", 600, 900, 1)})}, 5, 1);
    ASSERT_EQ(result.cues.size(), 1u);
    ASSERT_EQ(result.cues[0].tokens.size(), 1u);
    const SubtitleToken& word = result.cues[0].tokens[0];
    EXPECT_EQ(word.text, "Maybe.");
    EXPECT_EQ(word.startTime, 100);
    EXPECT_EQ(word.endTime, 600);  // the full stop ends it later but holds no letter
    EXPECT_EQ(word.probability, 0.25f);
    EXPECT_EQ(word.logProbability, -1.5f);
    EXPECT_EQ(word.timestampProbability, 0.75f);
    EXPECT_EQ(word.timestampSumProbability, 0.875f);
    EXPECT_EQ(word.voiceLength, 1.75f);
}

TEST_F(TokenReflow, TokensNeedNotMatchTheWordsPieceForPiece) {
    // A word takes tokens until they spell it, ignoring case, or are at least as long.
    const auto result = reflow({cue(1, 0, 2000, "COLOUR ÉTÉ",
                                    {token(" color", 0, 400), token("!", 400, 500), token(" été", 600, 2000)})},
                               5, 1);
    ASSERT_EQ(result.cues.size(), 1u);
    EXPECT_EQ(result.cues[0].text, "COLOUR ÉTÉ");
    ASSERT_EQ(result.cues[0].tokens.size(), 2u);
    EXPECT_EQ(result.cues[0].tokens[0].endTime, 400);
    EXPECT_EQ(result.cues[0].tokens[1].startTime, 600);
}

TEST_F(TokenReflow, WordsPastTheLastTokenAreDropped) {
    const auto result = reflow({cue(1, 0, 3000, "one two three four", {token(" one", 0, 500), token(" two", 500, 900)})}, 5, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-3000 one two"}));  // "two" is stretched to the cue's end
}

TEST_F(TokenReflow, ACueWithoutTextKeepsItsTokensAsTheyAre) {
    const auto result = reflow({cue(1, 0, 1000, "  ", {token(" Hello", 0, 400), token(" -", 400, 450), token(" world", 500, 1000)})},
                               1, 5);
    // Leading spaces stay; "-" holds no letter, so it fills no line of its own.
    EXPECT_EQ(summaries(result.cues), (Strings{"0-1000  Hello  -\n world"}));
}

TEST_F(TokenReflow, ControlAndBlankTokensAreNotSpeech) {
    const auto result = reflow({cue(1, 0, 1000, "",
                                    {token("[_BEG_]", 0, 0), token("[_TT_42]", 0, 0), token("[_LANG_EN]", 0, 0),
                                     token("[_EN_US]", 0, 0), token("[_tt_7]", 0, 0), token(" \n", 0, 0),
                                     token("[Music]", 0, 1000)})},
                               5, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-1000 [Music]"}));
}

TEST_F(TokenReflow, OnlyControlOrBlankTokensGiveAnEmptyFile) {
    const auto result = reflow({cue(1, 0, 1000, "Hello", {token("[_BEG_]", 0, 0), token("   ", 0, 100)})}, 3, 2);
    EXPECT_TRUE(result.cues.empty());
    EXPECT_EQ(readFile(result.url), "");
}

TEST_F(TokenReflow, PunctuationAfterAFullLineStaysOnIt) {
    const auto result = reflow({cue(1, 0, 3000, "a b - c",
                                    {token(" a", 0, 500), token(" b", 500, 1000), token(" -", 1000, 1100), token(" c", 1100, 3000)})},
                               2, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-1100 a b -", "1100-3000 c"}));
}

TEST_F(TokenReflow, LinesFillCuesAndTheRestMakesAShorterCue) {
    std::vector<SubtitleToken> tokens;
    std::string text;
    for (int i = 0; i < 7; ++i) {
        const std::string word(1, static_cast<char>('a' + i));
        tokens.push_back(token(" " + word, i * 100, i * 100 + 100));
        text += (i ? " " : "") + word;
    }
    const auto result = reflow({cue(1, 0, 700, text, tokens)}, 2, 2);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-400 a b\nc d", "400-700 e f\ng"}));
}

TEST_F(TokenReflow, APauseLongerThanHalfASecondStartsANewCue) {
    // 600 ms between "one" and "two"; the second cue starts where the first ends.
    auto result = reflow({cue(1, 0, 1600, "one two", {token(" one", 0, 400), token(" two", 1000, 1600)})}, 5, 2);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-400 one", "400-1600 two"}));

    // Exactly 500 ms is no pause.
    result = reflow({cue(1, 0, 1500, "one two", {token(" one", 0, 400), token(" two", 900, 1500)})}, 5, 2);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-1500 one two"}));
}

TEST_F(TokenReflow, ADroppedWordsEarlierStartMovesToTheNextWord) {
    // The text holds a marker as a word (its token has a leading space, so it counts as speech while
    // aligning). As a word it is dropped, and its start carries over to "b": no pause, one cue.
    const auto result = reflow({cue(1, 0, 2000, "a [_TT_50] b",
                                    {token(" a", 0, 200), token(" [_TT_50]", 300, 300), token(" b", 900, 2000)})},
                               5, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-2000 a b"}));
    ASSERT_EQ(result.cues[0].tokens.size(), 2u);
    EXPECT_EQ(result.cues[0].tokens[1].startTime, 300);
}

struct ContiguityCase {
    const char* name;
    std::vector<SubtitleToken> tokens;
    Strings expected;
};

void PrintTo(const ContiguityCase& row, std::ostream* out) { *out << row.name; }

class Contiguity : public reflowtest::ReflowTest, public testing::WithParamInterface<ContiguityCase> {};

TEST_P(Contiguity, CuesMeetAndNeverRunBackwards) {
    const auto& row = GetParam();
    std::string text;
    for (const auto& t : row.tokens) text += t.text;
    const std::int64_t end = row.tokens.back().endTime;
    const auto result = reflow({cue(1, 0, static_cast<std::uint64_t>(end), text, row.tokens)}, 1, 1);
    EXPECT_EQ(summaries(result.cues), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Contiguity,
    testing::Values(
        // A gap goes to the later cue.
        ContiguityCase{"Gap", {token(" a", 0, 100), token(" b", 1000, 2000), token(" c", 2600, 3000)},
                       {"0-100 a", "100-2000 b", "2000-3000 c"}},
        // An overlap is cut off the earlier cue.
        ContiguityCase{"Overlap", {token(" a", 1000, 2500), token(" b", 2000, 3000)}, {"0-2000 a", "2000-3000 b"}},
        // Timings that run backwards: "c" starts before "b" does (after the gap before "b" went to it),
        // so meeting alone would end "b" at 1500, before its start. Starts are kept in order instead,
        // and "b" gets no time of its own.
        ContiguityCase{"Backwards", {token(" a", 1000, 2000), token(" b", 3000, 4000), token(" c", 1500, 4500)},
                       {"0-2000 a", "2000-2000 b", "2000-4500 c"}}),
    [](const testing::TestParamInfo<ContiguityCase>& info) { return std::string(info.param.name); });

TEST_F(TokenReflow, OverlappingTranscriptionWindowsNeverGiveACueThatEndsBeforeItStarts) {
    // The second window starts a second before the first one ends and hears its last words again.
    const auto result = reflow(
        {cue(1, 0, 30000, "so we left early",
             {token(" so", 27000, 27500), token(" we", 27600, 28000), token(" left", 28100, 29200), token(" early", 29300, 30000)}),
         cue(2, 29000, 33000, "early and happy",
             {token(" early", 29000, 29400), token(" and", 29500, 30500), token(" happy", 30600, 33000)})},
        1, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-27500 so", "27500-28000 we", "28000-29200 left", "29200-29200 early",
                                               "29200-29400 early", "29400-30500 and", "30500-33000 happy"}));
    ASSERT_EQ(result.cues.size(), 7u);
    for (std::size_t i = 0; i < result.cues.size(); ++i) {
        EXPECT_LE(result.cues[i].startTime.timeInSeconds, result.cues[i].endTime.timeInSeconds) << i;
        if (i + 1 < result.cues.size()) {
            EXPECT_EQ(result.cues[i].endTime, result.cues[i + 1].startTime) << i;
        }
        EXPECT_EQ(result.cues[i].position, static_cast<std::int64_t>(i + 1));
    }
    // The file can be read back: a block whose end is before its start would make the reader fail.
    EXPECT_EQ(Subtitles::Coder().decode(readFile(result.url)).cues.size(), 7u);
}

TEST_F(TokenReflow, TheFirstWordStartsNoLaterThanItsCueAndTheLastEndsWithIt) {
    // The first word is pulled back to the cue start; the last one, without punctuation, out to its end.
    auto result = reflow({cue(1, 1000, 5000, "so yes", {token(" so", 1500, 1800), token(" yes", 1900, 2200)})}, 5, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"1000-5000 so yes"}));

    // A last word ending in punctuation keeps its end, Unicode punctuation included.
    for (const std::string& ending : {std::string("."), std::string("…"), std::string("»"), std::string("?")}) {
        result = reflow({cue(1, 1000, 5000, "so yes" + ending,
                             {token(" so", 1500, 1800), token(" yes", 1900, 2200), token(ending, 2200, 2300)})},
                        5, 1);
        EXPECT_EQ(summaries(result.cues), (Strings{"1000-2200 so yes" + ending})) << ending;
    }

    // The earliest token start counts, markers included, but never one below zero.
    result = reflow({cue(1, 1000, 5000, "so.", {token("[_BEG_]", 800, 800), token("[_TT_1]", -50, 0), token(" so", 1500, 1800), token(".", 1800, 1900)})}, 5, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"800-1800 so."}));
}

TEST_F(TokenReflow, NegativeTokenTimesBecomeZero) {
    const auto result = reflow({cue(1, 0, 500, "a b", {token(" a", -300, -100), token(" b", -90, 500)})}, 1, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-0 a", "0-500 b"}));
}

TEST_F(TokenReflow, WordsOfAllCuesAreReflowedTogether) {
    const auto result = reflow({cue(1, 0, 1000, "one two", {token(" one", 0, 400), token(" two", 400, 1000)}),
                                cue(2, 1000, 2000, "three four", {token(" three", 1000, 1500), token(" four", 1500, 2000)})},
                               3, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-1500 one two three", "1500-2000 four"}));
}

TEST_F(TokenReflow, CuesGivenOutOfOrderAreReflowedInListOrder) {
    // Times never run backwards in the file, so the later-listed, earlier-timed cue cannot start
    // before the one listed first; the list comes back sorted either way.
    const auto result = reflow({cue(1, 5000, 6000, "late", {token(" late", 5000, 6000)}),
                                cue(2, 1000, 2000, "early", {token(" early", 1000, 2000)})},
                               1, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"5000-5000 late", "5000-5000 early"}));
    EXPECT_EQ(result.cues[0].position, 1);
}

TEST_F(TokenReflow, NonLatinWordsAndUnicodePunctuationCount) {
    // Cyrillic, CJK and Arabic-Indic digits are words; an em dash after a full line stays on it; the
    // no-break and ideographic spaces are trimmed like any other space.
    const auto result = reflow({cue(1, 0, 4000, "Привет мир — 東京 ٢٠٢٤",
                                    {token(" Привет", 0, 500), token(" мир", 500, 1000), token(" —", 1000, 1100),
                                     token("\u3000東京", 1200, 2000), token("\u00A0٢٠", 2000, 2500), token("٢٤", 2500, 4000)})},
                               2, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-1100 Привет мир —", "1100-4000 東京 ٢٠٢٤"}));
}

TEST_F(TokenReflow, SomeCuesWithoutTokensAreAnError) {
    EXPECT_LOCALIZED_ERROR(
        reflow({cue(1, 0, 1000, "one"), cue(2, 1000, 2000, "two", {token(" two", 1000, 2000)})}, 3, 2),
        SRTModifierService::ServiceError,
        "Token data is missing. This service requires token-level information for accurate processing.");
    try {
        reflow({cue(1, 0, 1000, "one", {token(" one", 0, 1000)}), cue(2, 1000, 2000, "two")}, 3, 2);
        FAIL() << "no error";
    } catch (const SRTModifierService::ServiceError& error) {
        EXPECT_EQ(error.kind(), SRTModifierService::ServiceError::Kind::missingTokenData);
        EXPECT_EQ(error.caseDescription(), "missingTokenData");
    }
    EXPECT_TRUE(filesInCaches().empty());  // nothing half-made is left behind
}

}  // namespace
