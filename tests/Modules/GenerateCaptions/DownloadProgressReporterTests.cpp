#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Modules/GenerateCaptions/ModelDownload.h"

namespace {

using tessaloom::DownloadProgress;
using tessaloom::DownloadProgressReporter;
using tessaloom::downloadProgressStep;

constexpr std::int64_t mib = 1048576;
constexpr std::int64_t hundredMb = 100 * mib;

// Every report a file of `size` bytes, announced as `total`, gets when it arrives `chunk` bytes at a time.
std::vector<DownloadProgress> reportsFor(std::int64_t size, std::int64_t total, std::int64_t chunk) {
    DownloadProgressReporter reporter;
    std::vector<DownloadProgress> all;
    for (std::int64_t received = 0;;) {
        for (const auto& report : reporter.update(received, total)) all.push_back(report);
        if (received == size) break;
        received = std::min(size, received + chunk);
    }
    for (const auto& report : reporter.finish(size)) all.push_back(report);
    return all;
}

TEST(DownloadProgressStep, RoundsToFiftiethsHalvesUp) {
    struct Case {
        std::int64_t received;
        std::int64_t expected;
        std::int64_t step;
    };
    const Case cases[] = {
        {0, hundredMb, 0},
        {hundredMb / 100 - 1, hundredMb, 0},  // just under 1 %: below the half step
        {hundredMb / 100, hundredMb, 1},      // 1 % is half of 0.02: rounds up
        {hundredMb / 2, hundredMb, 25},
        {hundredMb * 99 / 100 - 1, hundredMb, 49},
        {hundredMb * 99 / 100, hundredMb, 50},  // 99 %: already 1.0
        {hundredMb, hundredMb, 50},
        {1, 3, 17},  // 16.67 fiftieths
    };
    for (const auto& c : cases) {
        EXPECT_EQ(downloadProgressStep(c.received, c.expected), c.step) << c.received << " of " << c.expected;
    }
    EXPECT_EQ(downloadProgressStep(10, 0), std::nullopt);
    EXPECT_EQ(downloadProgressStep(10, -1), std::nullopt);
}

TEST(DownloadProgressReporter, AnnouncedHundredMegabytesReportEachStepOnce) {
    for (const std::int64_t chunk : {std::int64_t{1}, std::int64_t{16 * 1024}}) {
        const auto reports = reportsFor(hundredMb, hundredMb, chunk);
        ASSERT_GE(reports.size(), 3U) << "chunk " << chunk;
        EXPECT_EQ(reports.front(), (DownloadProgress{0.0, 0.0, 100.0})) << "chunk " << chunk;
        // The transfer's own reports: at most 51 (start and 50 steps), each a new multiple of 0.02 above
        // the one before, all against the announced size; the last one is 1.0.
        const std::vector<DownloadProgress> transfer(reports.begin(), reports.end() - 1);
        EXPECT_LE(transfer.size(), 51U) << "chunk " << chunk;
        EXPECT_EQ(transfer[1].progress, 0.02);
        EXPECT_EQ(transfer.back().progress, 1.0);
        EXPECT_EQ(transfer.back().downloadedMb, 99.0) << "1.0 is due once 99 % arrived";
        for (std::size_t i = 1; i < transfer.size(); ++i) {
            EXPECT_GT(transfer[i].progress, transfer[i - 1].progress);
            EXPECT_DOUBLE_EQ(transfer[i].progress * 50, std::round(transfer[i].progress * 50));
            EXPECT_EQ(transfer[i].fileSizeMb, 100.0);
        }
        EXPECT_EQ(reports.back(), (DownloadProgress{1.0, 100.0, 100.0}));
        if (chunk == 1) {
            // Byte by byte every step shows up, the first at exactly 1 %.
            EXPECT_EQ(transfer.size(), 51U);
            EXPECT_EQ(transfer[1], (DownloadProgress{0.02, 1.0, 100.0}));
        }
    }
}

TEST(DownloadProgressReporter, UnknownLengthReportsOnlyTheStartAndTheEnd) {
    const auto reports = reportsFor(3 * mib, -1, 16 * 1024);
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0], (DownloadProgress{0.0, 0.0, 0.0}));
    EXPECT_EQ(reports[1], (DownloadProgress{1.0, 3.0, 3.0}));
}

TEST(DownloadProgressReporter, WaitsForTheAnswerBeforeTheFirstReport) {
    DownloadProgressReporter reporter;
    EXPECT_TRUE(reporter.update(0, -1).empty()) << "no head yet: neither bytes nor a length";
    const auto first = reporter.update(mib / 2, mib);  // a first count that already passed some steps
    ASSERT_EQ(first.size(), 2U);
    EXPECT_EQ(first[0], (DownloadProgress{0.0, 0.0, 1.0}));
    EXPECT_EQ(first[1], (DownloadProgress{0.5, 0.5, 1.0}));
    EXPECT_TRUE(reporter.update(mib / 2, mib).empty());
}

}  // namespace
