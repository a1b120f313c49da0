#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AccessibilityIds/TextEffects.h"

namespace {

using AccessibilityIds::TextEffects;

// Tests and UI automation find the style panels' controls by these names: each must name one case,
// and read back to it.
TEST(TextEffectsIds, EveryIdentifierIsDistinctAndReadsBack) {
    std::set<std::string> seen;
    for (const TextEffects id : AccessibilityIds::allCases<TextEffects>()) {
        const std::string name = AccessibilityIds::elementValue(id);
        EXPECT_TRUE(seen.insert(name).second) << name << " is used twice";
        EXPECT_EQ(name.rfind("textEffects_", 0), 0U) << name;
        EXPECT_EQ(AccessibilityIds::fromRawValue<TextEffects>(AccessibilityIds::rawValue(id)), id) << name;
    }
    EXPECT_EQ(AccessibilityIds::elementValue(TextEffects::sectionCheckBox), "textEffects_sectionCheckBox");
}

}  // namespace
