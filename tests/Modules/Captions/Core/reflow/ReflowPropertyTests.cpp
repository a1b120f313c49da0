/*
 * Runs the token-based re-flow on 400 random transcripts and checks rules that must hold for any
 * input instead of exact results. generate() builds cue text and tokens from the same words and
 * records those words, which the test then compares with the words read out of the result. It also
 * checks positions and times and decodes the written file again. All randomness comes from one
 * generator per seed, so adding, removing or reordering a draw changes the input that a seed
 * stands for.
 */
#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ReflowTestSupport.h"

using namespace captions;

namespace {

// Words as a recogniser writes them, several of them outside ASCII. None is a marker, so every word
// of a generated text must come out of the re-flow exactly once.
const std::vector<std::string> vocabulary{
    "the", "quick", "Brown", "fox,", "jumps.", "don't", "well...", "A", "1999", "-", "—", "…", "«oui»",
    "ÉTÉ", "naïve", "Zürich", "東京", "Привет", "κόσμε", "٢٠٢٤", "¿qué?", "straße"};

// White space alone, so a separator can neither add a word nor join two. generate() picks from
// these arrays with literal index ranges, which must change along with the array sizes.
const std::array<std::string, 4> separators{" ", "  ", "\n", " \t"};
// A word's first token may begin with a plain space, a no-break space or nothing, so the re-flow
// cannot rely on a leading space to find words.
const std::array<std::string, 3> spaceBeforeWord{" ", "\u00A0", ""};
const std::array<std::string, 4> nonSpeech{"[_BEG_]", "[_TT_12]", "[_tt_3]", "  "};

// The word cut into one to three pieces at character boundaries, as a recogniser's tokens cut it.
std::vector<std::string> piecesOf(const std::string& word, std::mt19937& random) {
    std::vector<int32_t> boundaries;
    const auto length = static_cast<int32_t>(word.size());
    for (int32_t i = 0; i < length;) {
        // Moves i past one whole character. For "ÉTÉ", 5 bytes long, i goes 0, 2, 3, 5 and the
        // boundaries are 2 and 3; the end is left out so that no piece is empty.
        U8_FWD_1(word.data(), i, length);
        if (i < length) boundaries.push_back(i);
    }
    std::shuffle(boundaries.begin(), boundaries.end(), random);
    // At most two cuts, and no more than there are boundaries: a one-letter word such as "A" has
    // none and stays whole.
    const auto cuts = std::min<std::size_t>(boundaries.size(), std::uniform_int_distribution<std::size_t>(0, 2)(random));
    boundaries.resize(cuts);
    // The shuffle chose the cuts at random, but they must ascend again: a cut before from would
    // turn into a huge length in substr.
    std::sort(boundaries.begin(), boundaries.end());
    std::vector<std::string> pieces;
    int32_t from = 0;
    for (int32_t cut : boundaries) {
        pieces.push_back(word.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(cut - from)));
        from = cut;
    }
    pieces.push_back(word.substr(static_cast<std::size_t>(from)));
    return pieces;
}

// The words are listed in the order they enter the text, across all cues, which makes them the
// expected output.
struct Generated {
    std::vector<Subtitles::Cue> cues;
    std::vector<std::string> words;
};

// Cues whose tokens cover their text, with timings that pause, overlap, run backwards and now and
// then go below zero, as overlapping transcription windows produce them.
Generated generate(std::mt19937& random) {
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Generated generated;
    std::int64_t clock = between(-500, 5000);
    const int cueCount = between(1, 6);
    for (int c = 0; c < cueCount; ++c) {
        std::string text = chance(20) ? " " : "";
        std::vector<SubtitleToken> tokens;
        // Empty until the cue's first piece is placed, because 0 would pass for a real start and
        // hide that all tokens begin later.
        std::optional<std::int64_t> first;
        std::int64_t last = 0;
        const int wordCount = between(1, 10);
        for (int w = 0; w < wordCount; ++w) {
            const std::string& word = vocabulary[static_cast<std::size_t>(between(0, static_cast<int>(vocabulary.size()) - 1))];
            if (w > 0) text += separators[static_cast<std::size_t>(between(0, 3))];
            text += word;
            generated.words.push_back(word);
            // The marker takes no time and is not added to words, so it must leave no trace in the
            // result.
            if (chance(15)) tokens.push_back(reflowtest::token(nonSpeech[static_cast<std::size_t>(between(0, 3))], clock, clock));
            const auto pieces = piecesOf(word, random);
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                // One piece in ten or so moves the clock back by up to 2.5 s, even inside a word;
                // the others leave pauses of up to 800 ms, some beyond the half second that starts
                // a new cue.
                clock += chance(10) ? between(-2500, 0) : between(0, 800);
                const std::int64_t start = clock;
                clock += between(0, 600);
                const std::string prefix = p == 0 ? spaceBeforeWord[static_cast<std::size_t>(between(0, 2))] : "";
                tokens.push_back(reflowtest::token(prefix + pieces[p], start, clock));
                if (!first || start < *first) first = start;
                last = std::max(last, clock);
            }
        }
        if (chance(20)) text += "\n";
        // first is set by now, as a cue has at least one word and a word at least one piece. The
        // clamp comes before the cast, since a negative time would wrap to a huge unsigned one.
        const auto cueStart = static_cast<std::uint64_t>(std::max<std::int64_t>(0, *first - between(0, 300)));
        // About one cue in twenty ends at half its start time, for example 4000 to 2000, so the
        // re-flow also meets cues that end before they start.
        const auto cueEnd = chance(5) ? cueStart / 2 : static_cast<std::uint64_t>(std::max<std::int64_t>(0, last + between(0, 500)));
        generated.cues.push_back(reflowtest::cue(c + 1, cueStart, cueEnd, text, std::move(tokens)));
        // The next cue may begin up to 1.5 s earlier or later, which gives both overlaps and gaps
        // between cues.
        clock += between(-1500, 1500);
    }
    return generated;
}

// Splits at ASCII white space, so it does not matter whether the re-flow put a space or a line
// break between two words.
std::vector<std::string> wordsOf(const std::vector<Subtitles::Cue>& cues) {
    std::vector<std::string> words;
    for (const auto& cue : cues) {
        std::istringstream stream(cue.text);
        for (std::string word; stream >> word;) words.push_back(word);
    }
    return words;
}

class ReflowProperties : public reflowtest::ReflowTest {};

TEST_F(ReflowProperties, EveryWordOnceInOrderAndTimesThatNeverRunBackwards) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const Generated input = generate(random);
        const int wordsPerLine = std::uniform_int_distribution<int>(1, 5)(random);
        const int linesPerCue = std::uniform_int_distribution<int>(1, 4)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(wordsPerLine) + " words per line, " +
                     std::to_string(linesPerCue) + " lines per cue");

        // The seed is part of the file name, so runs in the shared folder do not overwrite each
        // other.
        const auto result = service("seed-" + std::to_string(seed)).modifySubtitles("clip", input.cues, wordsPerLine, linesPerCue);

        EXPECT_EQ(wordsOf(result.cues), input.words);
        for (std::size_t i = 0; i < result.cues.size(); ++i) {
            const Subtitles::Cue& cue = result.cues[i];
            EXPECT_EQ(cue.position, static_cast<std::int64_t>(i + 1));
            EXPECT_GE(cue.startTime.timeInSeconds, 0.0);
            EXPECT_LE(cue.startTime.wholeMilliseconds(), cue.endTime.wholeMilliseconds()) << "cue " << i;
            if (i > 0) {
                // Consecutive cues meet: no gap, no overlap, and starts never decrease.
                EXPECT_EQ(result.cues[i - 1].endTime.wholeMilliseconds(), cue.startTime.wholeMilliseconds()) << "cue " << i;
                EXPECT_LE(result.cues[i - 1].startTime.wholeMilliseconds(), cue.startTime.wholeMilliseconds()) << "cue " << i;
            }
        }
        // The file holds the same cues, in the same order, and reads back.
        const Subtitles readBack = Subtitles::Coder().decode(reflowtest::readFile(result.url));
        // Stops here on a mismatch, because the loop below indexes both lists with one counter.
        ASSERT_EQ(readBack.cues.size(), result.cues.size());
        for (std::size_t i = 0; i < result.cues.size(); ++i) {
            EXPECT_EQ(readBack.cues[i].text, result.cues[i].text);
            EXPECT_EQ(readBack.cues[i].startTime, result.cues[i].startTime);
            EXPECT_EQ(readBack.cues[i].endTime, result.cues[i].endTime);
        }
        // One broken seed is enough to work from; going on would bury its trace under those of
        // later seeds.
        if (HasFailure()) break;
    }
}

}  // namespace
