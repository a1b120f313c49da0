/*
 * Checks a stepper that turns received byte counts into progress values, in tenths from 0.0 to
 * 1.0. `reports` plays a transfer in chunks and notes the byte count at which each value came;
 * `steps` drops those counts so that runs with different chunk sizes can be compared with
 * `everyTenth`. The tests pin down the rounding to the nearest tenth, the single 0.0 at the start,
 * and the end at 1.0 however many bytes follow.
 */
#include "Code/Common/Installation/ProgressStepper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tessaloom::ProgressStepper;

// Every report of a transfer of `total` bytes in chunks of `chunk`, with the byte count at which
// each came (0 for the one before the first byte).
struct Report {
    // Compared exactly by the defaulted ==, so the stepper must return the very double that a
    // literal such as 0.3 gives, not a sum such as 0.1 + 0.2.
    double step;
    std::uint64_t atByte;
    friend bool operator==(const Report&, const Report&) = default;
};

std::vector<Report> reports(std::int64_t expected, std::uint64_t total, std::uint64_t chunk) {
    ProgressStepper stepper(expected);
    std::vector<Report> out;
    for (const double step : stepper.start()) out.push_back({step, 0});
    for (std::uint64_t received = 0; received < total;) {
        // The last chunk is cut to what remains: 1000 bytes in chunks of 300 arrive as 300, 300,
        // 300 and 100.
        const auto bytes = std::min(chunk, total - received);
        received += bytes;
        for (const double step : stepper.advance(bytes)) out.push_back({step, received});
    }
    return out;
}

std::vector<double> steps(const std::vector<Report>& list) {
    std::vector<double> values;
    for (const auto& report : list) values.push_back(report.step);
    return values;
}

const std::vector<double> everyTenth = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};

TEST(ProgressStepper, OneThousandBytesOneAtATimeReportEachTenthAtItsByte) {
    const auto list = reports(1000, 1000, 1);
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(steps(list), everyTenth);
    EXPECT_EQ(list[0], (Report{0.0, 0}));
    // Rounding to the nearest tenth puts each step half a tenth early: 50 of 1000 bytes is 0.05
    // and counts as 0.1, and 1.0 comes at byte 950, before the transfer is complete.
    EXPECT_EQ(list[1], (Report{0.1, 50}));
    EXPECT_EQ(list[2], (Report{0.2, 150}));
    EXPECT_EQ(list[10], (Report{1.0, 950}));
}

TEST(ProgressStepper, TheChunkingNeverChangesTheSteps) {
    for (const std::uint64_t chunk : {1, 7, 64, 300, 1000}) {
        // With one chunk of 1000 bytes, a single advance() has to return all ten tenths after 0.0.
        EXPECT_EQ(steps(reports(1000, 1000, chunk)), everyTenth) << "chunks of " << chunk;
    }
    // A body shorter than ten bytes jumps over tenths byte by byte (1 of 3 is already 0.3); chunked
    // or not, the same tenths come.
    EXPECT_EQ(steps(reports(3, 3, 1)), (std::vector<double>{0.0, 0.3, 0.7, 1.0}));
    EXPECT_EQ(steps(reports(3, 3, 3)), (std::vector<double>{0.0, 0.3, 0.7, 1.0}));
    // Halves go up: 1 of 20 bytes is exactly 0.05, reported as 0.1.
    EXPECT_EQ(reports(20, 1, 1).back(), (Report{0.1, 1}));
}

TEST(ProgressStepper, WithoutAUsableLengthOnlyTheFirstReportComes) {
    for (const std::int64_t expected : {-1, 0}) {
        for (const std::uint64_t chunk : {1, 1000}) {
            EXPECT_EQ(reports(expected, 1000, chunk), (std::vector<Report>{{0.0, 0}})) << expected << " " << chunk;
        }
    }
}

TEST(ProgressStepper, ABodyLongerThanAnnouncedStopsAtOne) {
    for (const std::uint64_t chunk : {1, 999, 5000}) {
        const auto list = reports(100, 5000, chunk);
        EXPECT_EQ(steps(list), everyTenth) << "chunks of " << chunk;
    }
}

TEST(ProgressStepper, StartReportsOnceAndTheFirstChunkBringsItAlong) {
    ProgressStepper started(10);
    EXPECT_EQ(started.start(), std::vector<double>{0.0});
    EXPECT_TRUE(started.start().empty());
    ProgressStepper notStarted(10);
    EXPECT_EQ(notStarted.advance(1), (std::vector<double>{0.0, 0.1}));
}

TEST(ProgressStepper, StepsPrintAsTheirDecimalText) {
    std::vector<std::string> texts;
    for (const double step : everyTenth) texts.push_back(ProgressStepper::text(step));
    EXPECT_EQ(texts, (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}));
}

}  // namespace
