/*
 * Fixes the raw values of the alignment, fill and interpolation enums, the order of their case
 * lists, and the lookups from raw value back to case. The first test pins the spellings, the
 * second sends each listed case through its raw value and back, and the third feeds in near misses
 * that must yield nullopt. Changing a raw value or reordering cases breaks these tests on purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Modules/Captions/Core/FillType.h"
#include "Modules/Captions/Core/InterpolationMode.h"
#include "Modules/Captions/Core/Resolution.h"
#include "Modules/Captions/Core/TextStyle.h"

using namespace captions;

namespace {

// Works for any enum with a text rawValue overload. emplace_back constructs the string explicitly,
// so rawValue may return a view as well as a string.
template <class Cases>
std::vector<std::string> rawValuesOf(const Cases& cases) {
    std::vector<std::string> values;
    for (auto value : cases) values.emplace_back(rawValue(value));
    return values;
}

TEST(RawValues, CasesAreListedInDeclarationOrderWithTheirRawValues) {
    EXPECT_EQ(rawValuesOf(TextStyle::allTextAlignments),
              (std::vector<std::string>{"left", "center", "right", "justify-right", "justify-left", "justify-full"}));
    EXPECT_EQ(rawValuesOf(TextStyle::allVerticaAlignments), (std::vector<std::string>{"Top", "Center", "Bottom"}));
    EXPECT_EQ(rawValuesOf(allFillTypes), (std::vector<std::string>{"Color", "Gradient"}));
    // The arrays are compared whole, so both the order and the number of cases are fixed.
    EXPECT_EQ(allInterpolationModes, (std::array{InterpolationMode::constant, InterpolationMode::linear,
                                                 InterpolationMode::smooth}));
    EXPECT_EQ(rawValue(InterpolationMode::constant), 0);
    EXPECT_EQ(rawValue(InterpolationMode::linear), 1);
    EXPECT_EQ(rawValue(InterpolationMode::smooth), 2);
    EXPECT_EQ(allResolutions, (std::array{Resolution::ultraHD, Resolution::verticalUltraHD}));
}

// The lookups return optionals. An empty optional never equals a case, so a raw value that fails
// to read back is reported too.
TEST(RawValues, EveryRawValueReadsBackAsItsCase) {
    for (auto alignment : TextStyle::allTextAlignments)
        EXPECT_EQ(TextStyle::textAlignmentFromRawValue(rawValue(alignment)), alignment);
    for (auto alignment : TextStyle::allVerticaAlignments)
        EXPECT_EQ(TextStyle::verticaAlignmentFromRawValue(rawValue(alignment)), alignment);
    for (auto fillType : allFillTypes) EXPECT_EQ(fillTypeFromRawValue(rawValue(fillType)), fillType);
    for (auto mode : allInterpolationModes) EXPECT_EQ(interpolationModeFromRawValue(rawValue(mode)), mode);
}

TEST(RawValues, ConstructionIsExactAndCaseSensitive) {
    // The two alignments share a word with different capitals; neither may accept the other's.
    EXPECT_EQ(TextStyle::verticaAlignmentFromRawValue("Center"), TextStyle::VerticaAlignment::middle);
    EXPECT_EQ(TextStyle::verticaAlignmentFromRawValue("center"), std::nullopt);
    EXPECT_EQ(TextStyle::textAlignmentFromRawValue("center"), TextStyle::TextAlignment::center);
    EXPECT_EQ(TextStyle::textAlignmentFromRawValue("Center"), std::nullopt);

    EXPECT_EQ(TextStyle::textAlignmentFromRawValue("justify-full"), TextStyle::TextAlignment::justifyFull);
    EXPECT_EQ(TextStyle::textAlignmentFromRawValue("justifyFull"), std::nullopt);  // the case name is no raw value
    EXPECT_EQ(TextStyle::textAlignmentFromRawValue(" left"), std::nullopt);        // no trimming
    // The case is called middle but its raw value is "Center", so the case name must be refused.
    EXPECT_EQ(TextStyle::verticaAlignmentFromRawValue("middle"), std::nullopt);
    EXPECT_EQ(TextStyle::verticaAlignmentFromRawValue(""), std::nullopt);

    EXPECT_EQ(fillTypeFromRawValue("gradient"), std::nullopt);
    EXPECT_EQ(fillTypeFromRawValue("Color "), std::nullopt);

    // One past the highest raw value, which is 2 for smooth.
    EXPECT_EQ(interpolationModeFromRawValue(3), std::nullopt);
    EXPECT_EQ(interpolationModeFromRawValue(-1), std::nullopt);
    // Cut to 32 bits this number would be 0 and pass for constant, so the range check has to come
    // before any narrowing.
    EXPECT_EQ(interpolationModeFromRawValue(std::int64_t{1} << 32), std::nullopt);  // no wrap into range
}

}  // namespace
