#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Modules/Captions/Core/FCPXMLConverterError.h"
#include "Modules/Captions/Core/FPSOption.h"

using namespace captions;

namespace {

struct RateRow {
    FPSOption option;
    const char* raw;
    const char* caseName;
    double rate;
    const char* oneFrame;
};

TEST(FPSOption, EveryCaseInMenuOrderWithItsNamesRateAndFrame) {
    const RateRow rows[] = {
        {FPSOption::fps2398, "23.98p", "fps2398", 23.98, "1001/24000s"},
        {FPSOption::fps24, "24p", "fps24", 24.0, "1000/24000s"},
        {FPSOption::fps25, "25p", "fps25", 25.0, "1000/25000s"},
        {FPSOption::fps2997, "29.97p", "fps2997", 29.97, "1001/30000s"},
        {FPSOption::fps30, "30p", "fps30", 30.0, "1000/30000s"},
        {FPSOption::fps50, "50p", "fps50", 50.0, "1000/50000s"},
        {FPSOption::fps5994, "59.94p", "fps5994", 59.94, "1001/60000s"},
        {FPSOption::fps60, "60p", "fps60", 60.0, "1000/60000s"},
    };
    ASSERT_EQ(allFPSOptions.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const RateRow& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allFPSOptions[i], row.option);
        EXPECT_EQ(rawValue(row.option), row.raw);
        EXPECT_EQ(caseName(row.option), row.caseName);
        EXPECT_EQ(rate(row.option), row.rate);
        EXPECT_EQ(frameDuration(row.option, 1), row.oneFrame);
        EXPECT_EQ(fpsOptionFromRawValue(row.raw), row.option);
    }
}

TEST(FPSOption, OnlyTheExactRawValueMakesACase) {
    for (const char* raw : {"23.976p", "24", "24P", "", " 24p", "24p ", "fps24", "23.98"}) {
        EXPECT_EQ(fpsOptionFromRawValue(raw), std::nullopt) << '"' << raw << '"';
    }
}

TEST(FPSOption, FrameDurationIsTheUnreducedProduct) {
    EXPECT_EQ(frameDuration(FPSOption::fps2997, 100), "100100/30000s");
    EXPECT_EQ(frameDuration(FPSOption::fps24, 0), "0/24000s");
    EXPECT_EQ(frameDuration(FPSOption::fps24, 24), "24000/24000s");
    // The largest count whose product still fits, and the first that does not.
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max() / 1001;
    EXPECT_EQ(frameDuration(FPSOption::fps2398, largest), std::to_string(largest * 1001) + "/24000s");
    EXPECT_THROW(frameDuration(FPSOption::fps2398, largest + 1), FCPXMLConverterError);
    EXPECT_THROW(frameDuration(FPSOption::fps60, std::numeric_limits<std::int64_t>::min()), FCPXMLConverterError);
}

struct FrameRow {
    FPSOption option;
    double seconds;
    std::int64_t frames;
};

TEST(FPSOption, FrameCountUsesTheExactRateAndRoundsHalvesAwayFromZero) {
    const FrameRow rows[] = {
        {FPSOption::fps2997, 1.0, 30},      // 29.97002997...
        {FPSOption::fps2997, 2.5, 75},      // 74.925...
        {FPSOption::fps24, 1.0, 24},
        {FPSOption::fps2398, 1.0, 24},      // 23.976...
        {FPSOption::fps24, 0.0625, 2},      // exactly 1.5 frames
        {FPSOption::fps24, 0.1875, 5},      // exactly 4.5 frames
        {FPSOption::fps24, -0.0625, -2},    // away from zero below it too
        {FPSOption::fps24, 0.02, 0},        // 0.48
        {FPSOption::fps24, -0.0, 0},
        {FPSOption::fps24, 5e-324, 0},      // the smallest double
        // An hour at 23.98p: the nominal 23.98 would give 86328 and place the title 0.6 s late.
        {FPSOption::fps2398, 3600.0, 86314},
        // 1001/24000 s is one frame; its double is a hair off, which must not move it.
        {FPSOption::fps2398, 1001.0 / 24000.0, 1},
        {FPSOption::fps5994, 3599.5, 215754},
        // Exactly half a frame as the cue writes it, though the double lies a hair below the half.
        {FPSOption::fps25, 0.06, 2},        // 1.5 frames
        {FPSOption::fps25, 3600.0 + 0.06, 90002},
        {FPSOption::fps50, 0.03, 2},        // 1.5 frames
        {FPSOption::fps50, 12.03, 602},     // 601.5 frames
        {FPSOption::fps25, -0.06, -2},
    };
    for (const FrameRow& row : rows) {
        EXPECT_EQ(frameCount(row.option, row.seconds), row.frames)
            << rawValue(row.option) << ' ' << row.seconds << " s";
    }
}

TEST(FPSOption, FrameCountRefusesTimesThatCannotBecomeAnFCPXMLTime) {
    for (const double seconds : {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1e300, 0x1p50, -1e17}) {
        EXPECT_THROW(frameCount(FPSOption::fps2398, seconds), FCPXMLConverterError) << seconds;
    }
    // About 3.8e14 s still fits at 23.98p once multiplied by 1001; twice as much does not.
    const std::int64_t fitting = frameCount(FPSOption::fps2398, 3.8e14);
    EXPECT_NO_THROW(frameDuration(FPSOption::fps2398, fitting));
    EXPECT_THROW(frameCount(FPSOption::fps2398, 7.6e14), FCPXMLConverterError);
    try {
        frameCount(FPSOption::fps2997, std::nan(""));
        FAIL() << "no error";
    } catch (const FCPXMLConverterError& error) {
        EXPECT_EQ(error.kind(), FCPXMLConverterError::Kind::invalidContent);
        EXPECT_EQ(error.localizedDescription(),
                  "The titles could not be written: the time nan s cannot be expressed in frames at 29.97p.");
    }
}

}  // namespace
