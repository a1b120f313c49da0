#include <gtest/gtest.h>

#include <clocale>
#include <iostream>
#include <cmath>
#include <limits>
#include <string>

#include "Modules/Captions/Core/ColorString.h"
#include "Modules/Captions/Core/DecimalText.h"

using namespace captions;

namespace {

struct DecimalRow {
    double value;
    const char* shortest;
    const char* twoDecimals;
};

const DecimalRow decimalRows[] = {
    {50, "50.0", "50.00"},
    {0.25, "0.25", "0.25"},
    {0.1 + 0.2, "0.30000000000000004", "0.30"},
    {100000, "100000.0", "100000.00"},
    {-0.0, "-0.0", "-0.00"},
    {0, "0.0", "0.00"},
    {1.5, "1.5", "1.50"},
    {0.125, "0.125", "0.12"},  // 0.125 is exact: "%.2f" rounds the tie to even
    {0.375, "0.375", "0.38"},
    {2.675, "2.675", "2.67"},  // just below 2.675 in binary
    {128.0 / 255.0, "0.5019607843137255", "0.50"},
    {1e-4, "0.0001", "0.00"},
    {1e-5, "1e-05", "0.00"},
    {9999999999999998.0, "9999999999999998.0", "9999999999999998.00"},
    {1e16, "1e+16", "10000000000000000.00"},
    {-3, "-3.0", "-3.00"},
};

void expectDecimalTable() {
    for (const DecimalRow& row : decimalRows) {
        EXPECT_EQ(shortestDecimalText(row.value), row.shortest) << row.shortest;
        EXPECT_EQ(twoDecimalsText(row.value), row.twoDecimals) << row.shortest;
    }
    EXPECT_EQ(shortestDecimalText(std::nan("")), "nan");
    EXPECT_EQ(shortestDecimalText(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(DecimalText, ShortestRoundTripAndTwoDecimals) { expectDecimalTable(); }

TEST(DecimalText, DoesNotFollowTheProcessLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    if (!switched) std::cout << "No locale with a decimal comma is installed; checking under the C locale only\n";
    expectDecimalTable();
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(ColorString, FourShortestNumbersJoinedByBlanks) {
    EXPECT_EQ(rgbaString(Color::white()), "1.0 1.0 1.0 1.0");
    EXPECT_EQ(rgbaString(Color{0, 0, 0, 0.5}), "0.0 0.0 0.0 0.5");
    EXPECT_EQ(rgbaString(Color{128.0 / 255.0, 0.2, 1, 1}), "0.5019607843137255 0.2 1.0 1.0");
    // Written as they come: nothing is clamped.
    EXPECT_EQ(rgbaString(Color{1.25, -0.5, 0, 2}), "1.25 -0.5 0.0 2.0");
}

TEST(ColorString, AColourWithAComponentThatIsNotANumberHasNone) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(rgbaString(Color{nan, 0, 0, 1}), std::nullopt);
    EXPECT_EQ(rgbaString(Color{0, 0, 0, inf}), std::nullopt);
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
    for (const Row& row : {Row{"1 1 1 1", "1 1 1"}, Row{"0.2 0.4", "0.2 0.4 1"}, Row{"", " 1 1"},
                           Row{"0.2  0.4 0.6", "0.2  0.4"}, Row{"a b c d e", "a b c"}}) {
        EXPECT_EQ(fcpxmlColorParam(std::string_view(row.colorString)), row.param) << '"' << row.colorString << '"';
    }
}

}  // namespace
