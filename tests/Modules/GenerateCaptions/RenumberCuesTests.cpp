/*
 * Checks renumberCues on a table of whole texts: those counted from 0 move up by one, others come
 * back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "Modules/GenerateCaptions/RenumberCues.h"

namespace tessaloom {
namespace {

TEST(RenumberCuesTest, ZeroBasedTextsCountFromOneAndOthersStayAsTheyAre) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::string oneBased = "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n2\n00:00:01,000 --> 00:00:02,000\nWorld";
    // Starts from 0 yet stays as it is: with CRLF ends the text never holds two line feeds in a
    // row, which is what separates blocks.
    const std::string crlf = "0\r\n00:00:00,000 --> 00:00:01,000\r\nHello\r\n\r\n1\r\n00:00:01,000 --> 00:00:02,000\r\nWorld";
    // Once the text starts from 0, every block whose first line is a whole number gains one, so
    // "+5" becomes 6 and "-1" becomes 0. Lines such as "2x" or "+-3" stay.
    const Case cases[] = {
        {"from 0", "0\n00:00:00,000 --> 00:00:01,000\nHello\n\n1\n00:00:01,000 --> 00:00:02,000\nWorld\n",
         "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n2\n00:00:01,000 --> 00:00:02,000\nWorld\n"},
        {"from 1", oneBased, oneBased},
        {"CRLF line ends", crlf, crlf},
        {"empty", "", ""},
        {"only line feeds", "\n\n\n\n", "\n\n\n\n"},
        {"signed numbers", "0\na\n\n+5\nb\n\n-1\nc", "1\na\n\n6\nb\n\n0\nc"},
        {"a first line that is no number", "0\na\n\nnote\nb\n\n2x\nc\n\n+-3\nd\n\n-\ne", "1\na\n\nnote\nb\n\n2x\nc\n\n+-3\nd\n\n-\ne"},
        {"gaps between blocks collapse", "\n\n0\na\n\n\n\n1\nb\n\n", "1\na\n\n2\nb"},
        {"a number with nothing after it", "0\na\n\n7", "1\na\n\n8"},
        {"a number past 64 bits stays", "0\na\n\n99999999999999999999\nb", "1\na\n\n99999999999999999999\nb"},
        {"zero alone is no cue", "0", "0"},
    };
    for (const auto& [name, text, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(renumberCues(text), expected);
    }
}

}  // namespace
}  // namespace tessaloom
