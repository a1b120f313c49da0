/*
 * Checks colorFromRgbaString against a table of strings and expected colours, first under the
 * locale in force, then under one with a decimal comma if the machine has it. Both tests run
 * expectRows, so the results must not depend on the locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <iostream>
#include <cmath>
#include <limits>
#include <string>

#include "Modules/EditTitles/ColorFromRgbaString.h"

namespace {

using captions::Color;
using captions::colorFromRgbaString;

struct Row {
    std::string text;
    Color expected;
};

void expectRows() {
    // A component that is missing or unreadable becomes 1. Tokens are split at single spaces, so
    // the double space in the fourth row makes an empty second token and gives 0.2, 1, 0.4, 0.6.
    const Row rows[] = {
        {"", {1, 1, 1, 1}},
        {"0 0 0", {0, 0, 0, 1}},
        {"0.5 0.5 0.5 0.5 9", {0.5, 0.5, 0.5, 0.5}},
        {"0.2  0.4 0.6 1", {0.2, 1, 0.4, 0.6}},
        {" 0.2 0.4 0.6 1", {1, 0.2, 0.4, 0.6}},
        {"1,0 0 0 1", {1, 0, 0, 1}},
        {"1e-1 0x1p-1 0 1", {0.1, 0.5, 0, 1}},
        {"0\t 0 0 0", {1, 0, 0, 0}},
        {std::string("0\0 0 0 0", 8), {1, 0, 0, 0}},
        {std::string("\0 0 0 0", 7), {1, 0, 0, 0}},
        {"0.2196078431372549 1 0 1", {0.2196078431372549, 1, 0, 1}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(colorFromRgbaString(row.text), row.expected) << '"' << row.text << '"';
    }
    const Color infinite = colorFromRgbaString("inf 0 0 1");
    EXPECT_TRUE(std::isinf(infinite.red));
}

TEST(ColorFromRgbaString, ReadsTheColourStringRules) { expectRows(); }

TEST(ColorFromRgbaString, IgnoresADecimalCommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the text this query
    // returns.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    if (!switched) std::cout << "No locale with a decimal comma is installed; checking under the C locale only\n";
    expectRows();
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
