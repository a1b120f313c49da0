/*
 * Covers cues without tokens, where just the text and the cue's own times are known. Each cue is
 * then split by itself: its words fill lines and pieces, and the pieces share its time evenly,
 * however few words the last one has. The tests compare both the returned list and the written
 * file, because the two can differ in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReflowTestSupport.h"

using namespace captions;

namespace {

using reflowtest::cue;
using reflowtest::readFile;
using reflowtest::summaries;
using Strings = std::vector<std::string>;

class TextReflow : public reflowtest::ReflowTest {};

TEST_F(TextReflow, SplitsEachCueByItsWordsAndSharesItsTimeEvenly) {
    // Two words by two lines make four words a piece, so five words need two pieces of 10000 / 2 =
    // 5000 ms. The source position 7 is not kept; numbering starts at 1.
    const auto result = reflow({cue(7, 0, 10000, "one two three four five")}, 2, 2);
    EXPECT_EQ(summaries(result.cues), (Strings{"0-5000 one two\nthree four", "5000-10000 five"}));
    ASSERT_EQ(result.cues.size(), 2u);
    EXPECT_EQ(result.cues[0].position, 1);
    EXPECT_EQ(result.cues[1].position, 2);
    EXPECT_TRUE(result.cues[0].tokens.empty());
    EXPECT_EQ(readFile(result.url),
              "1\n00:00:00,000 --> 00:00:05,000\none two\nthree four\n\n"
              "2\n00:00:05,000 --> 00:00:10,000\nfive\n\n");
}

TEST_F(TextReflow, AnEmptyListGivesAnEmptyFile) {
    const auto result = reflow({}, 3, 2);
    EXPECT_TRUE(result.cues.empty());
    // Needed besides the content check, as readFile() also returns "" for a missing file.
    EXPECT_TRUE(std::filesystem::is_regular_file(result.url));
    EXPECT_EQ(readFile(result.url), "");
}

TEST_F(TextReflow, CuesWithoutWordsTakeNoPositionAndAnySpaceSeparatesWords) {
    // The blank first cue yields no piece, so the second one gets position 1. Line break, double
    // space, tab and no-break space all come out as one plain space.
    const auto result = reflow({cue(1, 0, 1000, " \n "), cue(2, 1000, 2000, "a\nb  c\td\u00A0e")}, 5, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"1000-2000 a b c d e"}));
    EXPECT_EQ(result.cues[0].position, 1);
}

TEST_F(TextReflow, TheLastPieceEndsExactlyAtTheCueEnd) {
    // 10.01 s shared by three: the pieces meet at 3.3366... and 6.6733..., and the last one ends at
    // 10.01 itself rather than at the sum of three steps.
    const Subtitles::Cue source = cue(1, 0, 10010, "a b c");
    const auto result = reflow({source}, 1, 1);
    ASSERT_EQ(result.cues.size(), 3u);
    const double step = source.endTime.timeInSeconds / 3;
    // Exact equality on doubles is intended: the test repeats the service's arithmetic, and
    // another order of operations could differ in the last bit.
    EXPECT_EQ(result.cues[0].endTime.timeInSeconds, step);
    EXPECT_EQ(result.cues[1].startTime.timeInSeconds, step);
    EXPECT_EQ(result.cues[1].endTime.timeInSeconds, step * 2);
    EXPECT_EQ(result.cues[2].endTime.timeInSeconds, source.endTime.timeInSeconds);
    // The fields hold the time truncated to the millisecond, as the file shows it.
    EXPECT_EQ(result.cues[0].endTime.second, 3u);
    // A third of 10.01 s is 3.33666... s; rounding instead of truncating would give 337.
    EXPECT_EQ(result.cues[0].endTime.millisecond, 336u);
}

TEST_F(TextReflow, WholeMillisecondsAreNotWrittenOneMillisecondEarly) {
    // 10.01 and 5.005 are a hair below themselves in binary; truncating them naively gives 10,009
    // and 5,004, so the file would end a cue before the cue it came from.
    const auto result = reflow({cue(1, 0, 10010, "a b")}, 1, 1);
    ASSERT_EQ(result.cues.size(), 2u);
    EXPECT_EQ(result.cues[0].endTime.second, 5u);
    EXPECT_EQ(result.cues[0].endTime.millisecond, 5u);
    EXPECT_EQ(result.cues[1].endTime.second, 10u);
    EXPECT_EQ(result.cues[1].endTime.millisecond, 10u);
    EXPECT_EQ(readFile(result.url),
              "1\n00:00:00,000 --> 00:00:05,005\na\n\n"
              "2\n00:00:05,005 --> 00:00:10,010\nb\n\n");
}

TEST_F(TextReflow, ACueThatEndsBeforeItStartsGivesPiecesAtItsStart) {
    // The time to share is taken as zero instead of negative, so both pieces sit at 4000 and no
    // word is lost.
    const auto result = reflow({cue(1, 4000, 2000, "a b")}, 1, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"4000-4000 a", "4000-4000 b"}));
}

TEST_F(TextReflow, TheFileKeepsTheListOrderAndTheResultIsSorted) {
    const auto result = reflow({cue(1, 5000, 6000, "late"), cue(2, 1000, 2000, "early")}, 3, 1);
    EXPECT_EQ(summaries(result.cues), (Strings{"1000-2000 early", "5000-6000 late"}));
    // Positions are given in list order before the result is sorted, so "early" comes first yet
    // keeps number 2, the number it has in the file.
    EXPECT_EQ(result.cues[0].position, 2);
    EXPECT_EQ(readFile(result.url),
              "1\n00:00:05,000 --> 00:00:06,000\nlate\n\n"
              "2\n00:00:01,000 --> 00:00:02,000\nearly\n\n");
}

}  // namespace
