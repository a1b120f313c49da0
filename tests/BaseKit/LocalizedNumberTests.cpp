/*
 * Checks that numbers are written and read in the form of a given locale, in plain and percent
 * style. Table rows pin the shown text and the accepted typing, a list of bad texts must give no
 * value in either style, and a last test sends values through both functions to see that they come
 * back unchanged. Percent values are fractions, so 0.4 stands for 40%.
 */
#include "BaseKit/NumberFormatting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using basekit::LocalizedNumberStyle;

// UTF-8 bytes of the no-break space, which the German percent form puts between number and sign.
constexpr const char* nbsp = "\xC2\xA0";

TEST(LocalizedNumber, ShowsTheLocalesForm) {
    struct Row {
        const char* locale;
        LocalizedNumberStyle style;
        double value;
        std::string text;
    };
    // Decimal text keeps at most three fraction digits here, so 0.1234 becomes 0.123, while whole
    // numbers get no trailing zeros. Percent text multiplies by 100 first, so 0.625 becomes 62.5%.
    const std::vector<Row> rows = {
        {"en_US", LocalizedNumberStyle::decimal, 12.5, "12.5"},
        {"en_US", LocalizedNumberStyle::decimal, 1234.5, "1,234.5"},
        {"en_US", LocalizedNumberStyle::decimal, 0.1234, "0.123"},
        {"en_US", LocalizedNumberStyle::decimal, 25, "25"},
        {"en_US", LocalizedNumberStyle::decimal, -3, "-3"},
        {"de_DE", LocalizedNumberStyle::decimal, 12.5, "12,5"},
        {"de_DE", LocalizedNumberStyle::decimal, 1234.5, "1.234,5"},
        {"en_US", LocalizedNumberStyle::percent, 0.4, "40%"},
        {"en_US", LocalizedNumberStyle::percent, 0.625, "62.5%"},
        {"en_US", LocalizedNumberStyle::percent, 1.2, "120%"},
        {"de_DE", LocalizedNumberStyle::percent, 0.4, std::string("40") + nbsp + "%"},
        {"de_DE", LocalizedNumberStyle::percent, 0.125, std::string("12,5") + nbsp + "%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.text);
        EXPECT_EQ(basekit::localizedNumberText(row.value, row.style, row.locale), row.text);
    }
}

TEST(LocalizedNumber, ReadsWhatTheUserTypes) {
    struct Row {
        const char* locale;
        LocalizedNumberStyle style;
        std::string text;
        double value;
    };
    // Outer blanks are ignored, grouping marks are accepted, and the percent style divides by 100
    // with or without a sign, so 62.5 gives 0.625.
    const std::vector<Row> rows = {
        {"en_US", LocalizedNumberStyle::decimal, "12.5", 12.5},
        {"en_US", LocalizedNumberStyle::decimal, " 7 ", 7},
        {"en_US", LocalizedNumberStyle::decimal, "1,234.5", 1234.5},
        {"en_US", LocalizedNumberStyle::decimal, "-3", -3},
        {"de_DE", LocalizedNumberStyle::decimal, "12,5", 12.5},
        {"de_DE", LocalizedNumberStyle::decimal, "1.234,5", 1234.5},
        {"en_US", LocalizedNumberStyle::percent, "62.5%", 0.625},
        {"en_US", LocalizedNumberStyle::percent, "150%", 1.5},
        {"en_US", LocalizedNumberStyle::percent, "-10%", -0.1},
        {"en_US", LocalizedNumberStyle::percent, "62.5", 0.625},  // no sign: still percent
        {"de_DE", LocalizedNumberStyle::percent, "12,5 %", 0.125},  // typed with a plain space
        {"de_DE", LocalizedNumberStyle::percent, std::string("12,5") + nbsp + "%", 0.125},
        {"de_DE", LocalizedNumberStyle::percent, "12,5%", 0.125},
        {"de_DE", LocalizedNumberStyle::percent, "12,5", 0.125},
        {"en_US", LocalizedNumberStyle::percent, " 40 % ", 0.4},
        {"fr_FR", LocalizedNumberStyle::percent, "12,5 %", 0.125},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + row.text);
        const std::optional<double> value = basekit::localizedNumber(row.text, row.style, row.locale);
        EXPECT_TRUE(value.has_value());
        // The check above does not stop the test, so this guard keeps an empty optional from being
        // dereferenced and lets the later rows run.
        if (value) {
            EXPECT_DOUBLE_EQ(*value, row.value);
        }
    }
}

TEST(LocalizedNumber, RefusesWhatIsNotOneFiniteNumber) {
    // Besides blanks and words, the list holds the infinity sign, a number beyond the range of
    // double, a byte that is not valid UTF-8, two numbers in one text, and a percent sign that is
    // alone or doubled.
    const std::vector<std::string> texts = {"", "   ", "abc", "12abc", "nan", "NaN", "inf", "-inf",
                                            "\xE2\x88\x9E", "1e999", "1\xFF", "1 2", "1 2 %", "%", "12 %%"};
    for (const char* locale : {"en_US", "de_DE"}) {
        for (const LocalizedNumberStyle style : {LocalizedNumberStyle::decimal, LocalizedNumberStyle::percent}) {
            for (const std::string& text : texts) {
                // The brackets keep empty and blank texts visible in a failure message.
                SCOPED_TRACE(std::string(locale) + " [" + text + "]");
                EXPECT_EQ(basekit::localizedNumber(text, style, locale), std::nullopt);
            }
        }
    }
}

TEST(LocalizedNumber, WhatIsShownReadsBack) {
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "ar_EG"}) {
        for (const LocalizedNumberStyle style : {LocalizedNumberStyle::decimal, LocalizedNumberStyle::percent}) {
            // These values need no more than three fraction digits in either style, so rounding
            // for display loses nothing and the way back can be exact.
            for (const double value : {0.0, 0.5, 0.625, 12.5, 1234.5, -3.0}) {
                const std::string text = basekit::localizedNumberText(value, style, locale);
                SCOPED_TRACE(std::string(locale) + " " + text);
                const std::optional<double> back = basekit::localizedNumber(text, style, locale);
                ASSERT_TRUE(back.has_value());
                EXPECT_DOUBLE_EQ(*back, value);
            }
        }
    }
}

}  // namespace
