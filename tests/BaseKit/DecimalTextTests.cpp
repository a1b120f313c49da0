/*
 * Checks two number-to-text functions against one table of doubles and their exact expected texts.
 * The table is checked under the locale in force at the start, then again after an attempt to
 * switch LC_NUMERIC to a locale with a decimal comma, so output that followed the C locale would
 * turn "0.25" into "0,25" and fail.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>

#include "BaseKit/DecimalText.h"

using namespace basekit;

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
    // Copied into a string at once, because later setlocale calls may overwrite the buffer behind
    // the returned pointer, and the name is needed for the restore at the end.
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
    // The EXPECT checks do not stop the test, so a failing row still reaches this restore.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
