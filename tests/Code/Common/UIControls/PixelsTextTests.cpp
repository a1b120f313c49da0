#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "Code/Common/UIKit/PixelsText.h"

namespace tessaloom {
namespace {

// Runs the cases under a locale whose decimal separator is a comma, where printf and strtod would
// write "12,50" and stop reading "12.5" at the point. Without such a locale the C locale is used.
class PixelsTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                return;
            }
        }
        std::cout << "no decimal-comma locale is installed; checking pixel text under the C locale\n";
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(PixelsTextTest, FormatsWholeNumbersWithoutAndOthersWithTwoDecimals) {
    struct Case {
        double value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {12, "12px"},
        {12.5, "12.50px"},
        {12.355, "12.36px"},
        {-3, "-3px"},
        {-0.004, "-0.00px"},
        {-0.0, "0px"},
        {0, "0px"},
        {1e20, "100000000000000000000px"},  // beyond any integer type, still written whole
        {std::numeric_limits<double>::infinity(), "infpx"},
        {std::nan(""), "nanpx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPixels(c.value), c.text) << c.value;
    }
    EXPECT_EQ(formatPixels(1e300).size(), 303u);  // 301 digits and "px": huge values do not crash
}

TEST_F(PixelsTextTest, ParsesTypedTextRoundedToTwoDecimals) {
    struct Case {
        std::string text;
        double value;
    };
    const std::vector<Case> cases = {
        {"12.345", 12.35},
        {"7px", 7},
        {" 3px ", 3},
        {"\t2.5px\t", 2.5},
        {"12.5", 12.5},
        {"+4", 4},
        {"-2.675", -2.68},
        {"1e3", 1000},
        {"1e300", 1e300},
        {"1px2px", 12},  // every "px" goes, as typed
        // Not numbers: 0.
        {"abc", 0},
        {"", 0},
        {"px", 0},
        {"12,5", 0},  // a decimal comma is not the C notation, whatever the locale
        {"3 px", 0},
        {"12abc", 0},
        {"+-3", 0},
        // Infinite or NaN text counts as no number, so NaN never reaches a binding.
        {"inf", 0},
        {"-infinity", 0},
        {"nan", 0},
        {"1e999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(parsePixels(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST_F(PixelsTextTest, ParsedTextFormatsBackToTheFieldText) {
    for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>>{
             {"12.345", "12.35px"}, {"7px", "7px"}, {"abc", "0px"}, {"0.5", "0.50px"}, {"-8.999", "-9px"}}) {
        EXPECT_EQ(formatPixels(parsePixels(typed)), shown) << typed;
    }
}

}  // namespace
}  // namespace tessaloom
