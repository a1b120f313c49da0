#include <gtest/gtest.h>

#include <ostream>

#include "Code/Common/UIKit/ColorFromHex.h"

namespace tessaloom {
namespace {

struct HexCase {
    const char* text;
    double red, green, blue, alpha;  // channels out of 255

    friend void PrintTo(const HexCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class ColorFromHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHexTest, ReadsTheChannels) {
    const HexCase& c = GetParam();
    const captions::Color expected{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
    EXPECT_EQ(colorFromHex(c.text), expected) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorFromHexTest,
    ::testing::Values(HexCase{"#FFF", 255, 255, 255, 255},
                      HexCase{" abc ", 0xaa, 0xbb, 0xcc, 255},
                      HexCase{"aabbcc", 0xaa, 0xbb, 0xcc, 255},
                      HexCase{"80FF0000", 255, 0, 0, 128},      // alpha comes first
                      HexCase{"12345", 1, 1, 0, 1},             // no known length
                      HexCase{"", 1, 1, 0, 1},
                      HexCase{"#", 1, 1, 0, 1},
                      HexCase{"zzzzzz", 0, 0, 0, 255},          // six characters, no digit read
                      HexCase{"12GG56", 0, 0, 0x12, 255},       // the scan stops after 12
                      HexCase{"0x123456", 0x12, 0x34, 0x56, 0},  // eight characters, so AARRGGBB
                      HexCase{"«abc»", 0xaa, 0xbb, 0xcc, 255},  // punctuation of any script is trimmed
                      HexCase{"é12", 0, 0, 0, 255},             // a letter stays and counts as one character
                      HexCase{"e\u0301fa", 0, 0, 0xee, 255},  // e with its accent is one character; the scan stops at the accent
                      HexCase{"FFFFFFFFFFFFFFFFFFFF", 1, 1, 0, 1}));

}  // namespace
}  // namespace tessaloom
