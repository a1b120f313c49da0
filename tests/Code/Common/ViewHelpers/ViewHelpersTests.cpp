#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Code/Common/UIKit/TextAlignmentIcon.h"
#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {
namespace {

struct WeightCase {
    std::string name;
    int weight;
};

TEST(FontWeightByName, StyleNamesGiveTheirWeightWhateverTheirCase) {
    const std::vector<WeightCase> cases{
        {"SemiBold", 600}, {"semibold", 600}, {"SEMIBOLD", 600}, {"Book", 400},  {"", 400},
        {"black", 900},    {"UltraLight", 100}, {"thin", 200},   {"Heavy", 800}, {"regular ", 400},
        {"Light", 300},    {"MEDIUM", 500},   {"Bold", 700},     {"Regular", 400},
        // Near misses: no trimming, no partial or prefix match, no spelling variants.
        {"bold ", 400},    {" Bold", 400},    {"Semi Bold", 400}, {"ExtraBold", 400}, {"Ultra", 400},
        {"boldx", 400},    {"Demibold", 400}, {"Black Italic", 400},
    };
    for (const auto& [name, weight] : cases) {
        EXPECT_EQ(fontWeight(std::string_view(name)), weight) << '"' << name << '"';
    }
}

TEST(FontWeightByName, NonAsciiAndIllFormedNamesAreRegular) {
    const std::vector<std::string> names{
        "\xEF\xBC\xA2\xEF\xBD\x8F\xEF\xBD\x8C\xEF\xBD\x84",  // "Ｂｏｌｄ", full-width letters
        "BLAC\xE2\x84\xAA",                                  // ends in the Kelvin sign, which lowers to "k"
        "M\xC3\xA9" "dium",                                  // "Médium"
        "bold\xFF",                                          // an ill-formed byte after a real name
        std::string("bold\0", 5),                            // an embedded NUL
    };
    for (const auto& name : names) {
        EXPECT_EQ(fontWeight(std::string_view(name)), 400) << name;
    }
}

TEST(TextAlignmentIcon, EachAlignmentNamesItsOwnPicture) {
    using enum captions::TextStyle::TextAlignment;
    const std::vector<std::pair<captions::TextStyle::TextAlignment, std::string_view>> expected{
        {left, "iconTextAlignLeft"},
        {center, "iconTextAlignCenter"},
        {right, "iconTextAlignRight"},
        {justifyRight, "iconTextAlignJustifyRight"},
        {justifyLeft, "iconTextAlignJustifyLeft"},
        {justifyFull, "iconTextAlignJustifyFull"},
    };
    ASSERT_EQ(expected.size(), captions::TextStyle::allTextAlignments.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The table follows the declaration order of the cases.
        EXPECT_EQ(captions::TextStyle::allTextAlignments[i], expected[i].first);
        EXPECT_EQ(icon(expected[i].first), expected[i].second);
    }
}

}  // namespace
}  // namespace tessaloom
