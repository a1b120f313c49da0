/*
 * Pins the fixed values of the kit: gradient stops, palette colours found by string, image names
 * and the error for a blank value. The tests share no state; each compares the result of a static
 * accessor or free function with a literal, so a changed constant or lookup key has to be changed
 * here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/Common/Models/ValidationError.h"
#include "Code/Common/UIKit/ImageResource.h"
#include "Code/Common/UIKit/LinearGradient.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

TEST(LinearGradientTest, TitlesGradientHasItsThreeStopsInOrder) {
    const std::vector<captions::Color> expected{
        {0.15, 0.14, 0.34, 1.0}, {0.32, 0.30, 0.63, 0.51}, {0.37, 0.35, 0.81, 1.0}};
    // Vector equality covers the number and order of the stops as well as their channels; the
    // middle one is translucent, with alpha 0.51.
    EXPECT_EQ(LinearGradient::titlesGradient().stops, expected);
}

TEST(NamedColorsTest, EveryNameOfThePaletteResolvesAndAccessorsAgree) {
    for (const char* name : {"grey", "grey5", "grey20", "grey50", "grey70", "grey90", "white", "quaternary",
                             "tetriary", "warning", "tlBackground", "tlPrimary", "tlSecondary", "tlYellow"}) {
        const auto color = NamedColors::named(name);
        // ASSERT ends the test at the first missing name, because the next line dereferences the
        // optional.
        ASSERT_TRUE(color.has_value()) << name;
        EXPECT_EQ(color->alpha, 1.0) << name;
    }
    EXPECT_EQ(NamedColors::named("tetriary"), NamedColors::tetriary());
    EXPECT_EQ(NamedColors::named("white"), captions::Color::white());
    // Keys match exactly: the palette spells this one "tetriary", and a capital letter is enough
    // to miss.
    EXPECT_FALSE(NamedColors::named("tertiary").has_value());
    EXPECT_FALSE(NamedColors::named("Grey").has_value());
}

TEST(ImageResourceTest, ConstantsCarryTheCatalogNames) {
    EXPECT_EQ(ImageResource::icRadioButtonSelected().name, "ic_radio_button_selected");
    EXPECT_EQ(ImageResource::icRadioButtonUnselected().name, "ic_radio_button_unselected");
    EXPECT_EQ(ImageResource::textAlignmentHintImage().name, "text_alignment_hint_image");
    EXPECT_EQ(ImageResource::imgSelectFileBg().name, "imgSelectFileBg");
    EXPECT_EQ(ImageResource::iconInfo(), ImageResource{"iconInfo"});
    EXPECT_NE(ImageResource::imgLogo(), ImageResource::imgSuccessCode());
}

TEST(ValidationErrorTest, OnlyTheEmptyValueIsBlankAndTheReasonIsTheDescription) {
    const auto error = validateNotBlank("");
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->reason().empty());
    EXPECT_EQ(error->localizedDescription(), error->reason());
    // A single space passes, so the value is not trimmed before the check.
    EXPECT_FALSE(validateNotBlank(" ").has_value());
    EXPECT_EQ(ValidationError::notValid("Too short").localizedDescription(), "Too short");
}

}  // namespace
}  // namespace tessaloom
