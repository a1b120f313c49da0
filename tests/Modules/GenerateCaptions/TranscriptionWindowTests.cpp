/*
 * Checks how a long recording is cut into overlapping windows, how the segments found in a window
 * move to the recording's time, and how the output's base name is made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Modules/GenerateCaptions/TranscriptionWindow.h"

namespace {

using tessaloom::TranscriptionWindow;
using whisper::Segment;
using whisper::Token;

TEST(TranscriptionWindows, PlanAndOffsetsForTypicalLengths) {
    struct Row {
        double duration;
        std::vector<TranscriptionWindow> windows;
    };
    // A row lists start and end in seconds and the offset in milliseconds. Windows last 1800
    // seconds and each starts one second before the previous end. At 3599 the second window ends
    // exactly with the recording; at 3600 one second is left, so a third runs from 3598 to 3600.
    const std::vector<Row> rows{
        {0, {}},
        {1200, {{0, 1200, 0}}},
        {3000, {{0, 1800, 0}, {1799, 3000, 1'799'000}}},
        {3599, {{0, 1800, 0}, {1799, 3599, 1'799'000}}},
        {3600, {{0, 1800, 0}, {1799, 3599, 1'799'000}, {3598, 3600, 3'598'000}}},
        {0.5, {{0, 0.5, 0}}},
        {1800, {{0, 1800, 0}}},
        {1801, {{0, 1800, 0}, {1799, 1801, 1'799'000}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.duration);
        EXPECT_EQ(tessaloom::transcriptionWindows(row.duration), row.windows);
    }
}

// The short windows the run's tests use cut the same way; a length no longer than the overlap
// would never advance, so it falls back to the real one.
TEST(TranscriptionWindows, AShorterWindowCutsTheSameWayAndADegenerateOneFallsBack) {
    EXPECT_EQ(tessaloom::transcriptionWindows(4, 3), (std::vector<TranscriptionWindow>{{0, 3, 0}, {2, 4, 2000}}));
    EXPECT_EQ(tessaloom::transcriptionWindows(3, 3), (std::vector<TranscriptionWindow>{{0, 3, 0}}));
    // 1.0 equals the overlap, so each window would start where the last one did.
    for (const double length : {1.0, 0.0, -5.0}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(tessaloom::transcriptionWindows(1801, length), tessaloom::transcriptionWindows(1801));
    }
}

TEST(TranscriptionWindows, SegmentsMoveWithTheirTokensAndOnlyThoseThatStartBeforeTheyEndStay) {
    // Equal start and end is dropped just like a reversed pair, so two of four remain, in order.
    // Token times move by the same offset: 100 becomes 1'799'100.
    std::vector<Segment> window{
        Segment{0, 1500, " kept", {Token{" kept", 100, 1400, 0.9f, 0, 0, 0, 0}}},
        Segment{2000, 2000, " empty", {}},
        Segment{3000, 2500, " backwards", {}},
        Segment{2500, 4000, " also kept", {}},
    };
    const auto shifted = tessaloom::shiftedSegments(window, 1'799'000);
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_EQ(shifted[0].startTime, 1'799'000);
    EXPECT_EQ(shifted[0].endTime, 1'800'500);
    EXPECT_EQ(shifted[0].tokens[0].startTime, 1'799'100);
    EXPECT_EQ(shifted[0].tokens[0].endTime, 1'800'400);
    EXPECT_EQ(shifted[1].text, " also kept");
}

TEST(TranscriptionWindows, BaseNameIsTheFileNameUpToItsFirstDot) {
    EXPECT_EQ(tessaloom::transcriptionBaseName("/media/talk.final.mp4"), "talk");
    EXPECT_EQ(tessaloom::transcriptionBaseName("/media/talk"), "talk");
    // The first dot is the first character here, so the base name is empty.
    EXPECT_EQ(tessaloom::transcriptionBaseName("/media/.hidden.mp4"), "");
    EXPECT_EQ(tessaloom::transcriptionBaseName("clip.mov"), "clip");
}

}  // namespace
