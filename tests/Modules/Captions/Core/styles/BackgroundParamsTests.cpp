/*
 * Checks the exact text of the three param lines that fcpxmlTextBackgroundParams produces from a
 * style's background colour and corner radius. Each row runs as its own parameterised test:
 * boxStyle builds the input, block builds the expected text, and the two strings must match byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "Modules/Captions/Core/fcpxmlTextBackgroundParams.h"

using namespace captions;

namespace {

TextStyle boxStyle(std::string color, double cornerRadius) {
    TextStyle style;
    style.isTextBackgroundEnabled = true;
    style.textBackgroundColor = std::move(color);
    style.textBackgroundCornerRadius = cornerRadius;
    return style;
}

// The lines are joined by line breaks with none after the last, so the result must not end in one.
std::string block(const std::string& color, const std::string& opacity, const std::string& roundness) {
    return "<param name=\"Color\" key=\"9999/3331026837/3331026838/2/353/113/111\" value=\"" + color + "\"/>\n" +
           "<param name=\"Opacity\" key=\"9999/3331026837/3331026838/2/353/113/141\" value=\"" + opacity + "\"/>\n" +
           "<param name=\"Roundness\" key=\"9999/3331026837/3331026810/2/353/144\" value=\"" + roundness + "\"/>";
}

struct BlockCase {
    const char* name;
    std::string color;
    double cornerRadius;
    std::string expectedOpacity;
    std::string expectedRoundness;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of a dump of the struct's bytes.
void PrintTo(const BlockCase& row, std::ostream* out) { *out << row.name; }

class BackgroundParams : public testing::TestWithParam<BlockCase> {};

TEST_P(BackgroundParams, WritesTheThreeLinesExactly) {
    const auto& row = GetParam();
    EXPECT_EQ(fcpxmlTextBackgroundParams(boxStyle(row.color, row.cornerRadius)),
              block(row.color, row.expectedOpacity, row.expectedRoundness));
}

// Opacity is whatever follows the last blank of the colour string: "0.2 0.4 0.6 0.8" gives 0.8,
// "red" has no blank and gives red, and "1 1 1 " gives nothing. Roundness is the shortest text
// that reads back as the same double, with .0 added to whole numbers, so 12 becomes 12.0.
INSTANTIATE_TEST_SUITE_P(
    Rows, BackgroundParams,
    testing::Values(
        BlockCase{"FourNumbers", "0.2 0.4 0.6 0.8", 12, "0.8", "12.0"},
        BlockCase{"SingleWord", "red", 2.5, "red", "2.5"},
        BlockCase{"Empty", "", 0, "", "0.0"},
        BlockCase{"FiveNumbers", "0.1 0.2 0.3 0.4 0.5", 0.1, "0.5", "0.1"},
        BlockCase{"TrailingBlank", "1 1 1 ", 1, "", "1.0"},
        // The colour goes in unescaped, as the writer expects (colour strings never hold markup).
        BlockCase{"Unescaped", "a&b", 1, "a&b", "1.0"},
        BlockCase{"ShortestRoundTrip", "1 1 1 1", 0.2196078431372549, "1", "0.2196078431372549"},
        BlockCase{"LargeWholeNumber", "1 1 1 1", 100000, "1", "100000.0"},
        BlockCase{"Tiny", "1 1 1 1", 1e-5, "1", "1e-05"},
        BlockCase{"Negative", "1 1 1 1", -3, "1", "-3.0"}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

}  // namespace
