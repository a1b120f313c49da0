/*
 * Pins down how a colour becomes text: blank-separated numbers in their shortest exact form, with
 * a three-part variant for the document's colour parameters. Components that are not finite give
 * no string, and the fallbacks then write white.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <iostream>
#include <cmath>
#include <limits>
#include <string>

#include "Modules/Captions/Core/ColorString.h"

using namespace captions;

namespace {

TEST(ColorString, FourShortestNumbersJoinedByBlanks) {
    EXPECT_EQ(rgbaString(Color::white()), "1.0 1.0 1.0 1.0");
    EXPECT_EQ(rgbaString(Color{0, 0, 0, 0.5}), "0.0 0.0 0.0 0.5");
    // 128 / 255 needs sixteen digits to read back as the same double, while 0.2 needs one.
    EXPECT_EQ(rgbaString(Color{128.0 / 255.0, 0.2, 1, 1}), "0.5019607843137255 0.2 1.0 1.0");
    // Written as they come: nothing is clamped.
    EXPECT_EQ(rgbaString(Color{1.25, -0.5, 0, 2}), "1.25 -0.5 0.0 2.0");
}

TEST(ColorString, AColourWithAComponentThatIsNotANumberHasNone) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rgbaString(Color{nan, 0, 0, 1}), std::nullopt);
    EXPECT_EQ(rgbaString(Color{0, 0, 0, inf}), std::nullopt);
    // The fallback is the fixed text "1 1 1 1", without the ".0" that a white colour gets when it
    // is formatted.
    EXPECT_EQ(rgbaStringOrWhite(Color{0, inf, 0, 1}), "1 1 1 1");
    EXPECT_EQ(fcpxmlColorParam(Color{0, 0, nan, 1}), "1 1 1");
}

TEST(ColorString, ColourParamKeepsTheFirstThreeParts) {
    EXPECT_EQ(fcpxmlColorParam(Color{1, 0, 0, 1}), "1.0 0.0 0.0");
    EXPECT_EQ(fcpxmlColorParam(Color{0, 0, 0, 0.5}), "0.0 0.0 0.0");
    struct Row {
        const char* colorString;
        const char* param;
    };
    // Missing parts are filled with 1 and extra ones dropped. Every blank separates, so the double
    // blank in "0.2  0.4 0.6" makes an empty second part, and 0.4 becomes the third.
    for (const Row& row : {Row{"1 1 1 1", "1 1 1"}, Row{"0.2 0.4", "0.2 0.4 1"}, Row{"", " 1 1"},
                           Row{"0.2  0.4 0.6", "0.2  0.4"}, Row{"a b c d e", "a b c"}}) {
        EXPECT_EQ(fcpxmlColorParam(std::string_view(row.colorString)), row.param) << '"' << row.colorString << '"';
    }
}

}  // namespace
