/*
 * Exercises basekit::format through tables that pair a format and its arguments with the text it
 * must give. The first table holds specifiers that suit their arguments, the second ones that do
 * not, such as missing, surplus or wrongly typed arguments. The last test passes the arguments
 * straight to the call instead of in a vector. Rows share no state, and the trace of the format
 * tells which row failed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "BaseKit/StringFormat.h"

namespace {

using basekit::FormatArgument;

TEST(StringFormat, formsOfTranslatedTexts) {
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    // %2$@ picks an argument by its position counted from one, so a translation may reorder or
    // repeat arguments. The precision of %s counts bytes: in héllo the é fills bytes 1 and 2, so
    // %.2s stops after h and %.3s gives hé.
    const std::vector<Case> cases = {
        {"Password must be at least %d characters", {8}, "Password must be at least 8 characters"},
        {"%@ installed %ld plugins", {"Ada", 3}, "Ada installed 3 plugins"},
        {"%2$@ then %1$@", {"first", "second"}, "second then first"},
        {"%1$@ and %1$@", {"twice"}, "twice and twice"},
        {"100%% done", {}, "100% done"},
        {"%.2f s", {1.5}, "1.50 s"},
        {"%05d|%-4d|%+d", {42, 7, 3}, "00042|7   |+3"},
        {"%x %X %#x %o", {255, 255, 255, 8}, "ff FF 0xff 10"},
        {"%lld", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%llu", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"%@ %@ %@", {1.0, true, 0.1}, "1.0 true 0.1"},
        {"%e|%g", {12345.678, 0.0001}, "1.234568e+04|0.0001"},
        {"%s", {"text"}, "text"},
        {"%c", {"xyz"}, "x"},
        // A character code shows its character, and no form cuts a character of a text in half.
        {"%c%c", {65, 0xE9}, "A\u00e9"},
        {"%c", {"\u00e9t\u00e9"}, "\u00e9"},
        {"%.2s|%.3s", {"h\u00e9llo", "h\u00e9llo"}, "h|h\u00e9"},
        {"[%c]", {0xD800}, "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(basekit::format(c.format, c.arguments), c.expected);
    }
}

// A translation that does not fit its arguments shows a wrong text, never reads what is not there.
TEST(StringFormat, mismatchedTranslationsStaySafe) {
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    // A missing argument leaves nothing behind, while an unknown specifier or position 0 stays in
    // the text as written. A double under %d loses its fraction towards zero, so -3.9 gives -3.
    const std::vector<Case> cases = {
        {"%@ and %@", {"one"}, "one and "},
        {"%d%%", {}, "%"},
        {"%d items", {"many"}, "many items"},
        {"%@ items", {12}, "12 items"},
        {"%d", {3.9}, "3"},
        {"%d", {-3.9}, "-3"},
        {"%d", {std::numeric_limits<double>::quiet_NaN()}, "0"},
        {"%f", {"text"}, "text"},
        {"%f", {2}, "2.000000"},
        {"%n %k %", {1}, "%n %k %"},
        {"%9$@", {"a"}, ""},
        {"%0$@", {"a"}, "%0$@"},
        {"%99999999999999999999d", {1}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto result = basekit::format(c.format, c.arguments);
        // A null expectation marks the row whose width does not fit an integer; its text is left
        // open and just the length is bounded.
        if (c.expected != nullptr) EXPECT_EQ(result, c.expected);
        else EXPECT_LE(result.size(), 10001u);
    }
}

TEST(StringFormat, variadicForm) {
    EXPECT_EQ(basekit::format("%@ (%d)", std::string("2.1"), 45), "2.1 (45)");
    EXPECT_EQ(FormatArgument(1e16).description(), "1e+16");
    EXPECT_EQ(FormatArgument(-2.0).description(), "-2.0");
}

}  // namespace
