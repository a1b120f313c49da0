/*
 * Pins the font tables: which face and pixel size each text style gets, and which names and weight
 * each face reports. There are two separate routes to a FontSpec: a kit style goes straight
 * through fontSpec, while a framework style is first mapped by nsTextStyle to a desktop style that
 * customFontSpec then resolves. The face in the result leads on to the PostScript name, family and
 * weight used to find the font.
 */
#include <gtest/gtest.h>

#include <string>

#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {
namespace {

using enum FontFace;

TEST(TypographyTest, KitTextStylesHaveTheirFacesAndPixelSizes) {
    struct Row {
        KitTextStyle style;
        FontFace face;
        int size;
    };
    // Size alone does not identify a style: callout and callout2 are both 14 and differ only in
    // weight, as do subheadline and body at 16.
    const Row rows[] = {
        {KitTextStyle::largeTitle, sourceSansProBold, 50}, {KitTextStyle::title1, sourceSansProBold, 38},
        {KitTextStyle::title2, sourceSansProBold, 24},     {KitTextStyle::title3, sourceSansProSemiBold, 20},
        {KitTextStyle::headline, sourceSansProRegular, 18}, {KitTextStyle::subheadline, sourceSansProBold, 16},
        {KitTextStyle::body, sourceSansProRegular, 16},    {KitTextStyle::callout, sourceSansProBold, 14},
        {KitTextStyle::callout2, sourceSansProRegular, 14}, {KitTextStyle::footnote, sourceSansProRegular, 12},
        {KitTextStyle::caption1, sourceSansProSemiBold, 12},
    };
    for (const auto& row : rows) {
        // A scoped enum does not print by itself, so a failure shows the style's number.
        EXPECT_EQ(fontSpec(row.style), (FontSpec{row.face, row.size})) << int(row.style);
    }
}

TEST(TypographyTest, PoppinsTableCoversEveryDesktopStyle) {
    struct Row {
        NSTextStyle style;
        FontFace face;
        int size;
    };
    // largeTitle and title1 share one spec, so a bigger style name need not mean bigger text.
    const Row rows[] = {
        {NSTextStyle::largeTitle, poppinsSemiBold, 28}, {NSTextStyle::title1, poppinsSemiBold, 28},
        {NSTextStyle::title2, poppinsSemiBold, 20},     {NSTextStyle::title3, poppinsRegular, 20},
        {NSTextStyle::headline, poppinsSemiBold, 16},   {NSTextStyle::body, poppinsRegular, 16},
        {NSTextStyle::callout, poppinsSemiBold, 14},    {NSTextStyle::subheadline, poppinsRegular, 14},
        {NSTextStyle::footnote, poppinsSemiBold, 12},   {NSTextStyle::caption1, poppinsRegular, 12},
        {NSTextStyle::caption2, poppinsRegular, 10},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(customFontSpec(row.style), (FontSpec{row.face, row.size})) << int(row.style);
    }
}

TEST(TypographyTest, FrameworkStylesMapOntoDesktopStyles) {
    // Names differ in two rows, title to title1 and caption to caption1. Followed to the end,
    // caption becomes caption1, which the table above sets in Poppins Regular at 12.
    const std::pair<TextStyle, NSTextStyle> rows[] = {
        {TextStyle::largeTitle, NSTextStyle::largeTitle}, {TextStyle::title, NSTextStyle::title1},
        {TextStyle::title2, NSTextStyle::title2},         {TextStyle::title3, NSTextStyle::title3},
        {TextStyle::headline, NSTextStyle::headline},     {TextStyle::subheadline, NSTextStyle::subheadline},
        {TextStyle::body, NSTextStyle::body},             {TextStyle::callout, NSTextStyle::callout},
        {TextStyle::footnote, NSTextStyle::footnote},     {TextStyle::caption, NSTextStyle::caption1},
        {TextStyle::caption2, NSTextStyle::caption2},
    };
    for (const auto& [from, to] : rows) {
        EXPECT_EQ(nsTextStyle(from), to) << int(from);
    }
}

TEST(TypographyTest, FacesCarryThePostScriptNamesOfTheirFiles) {
    // These strings must match the names stored inside the font files exactly, since a PostScript
    // name selects a single face.
    EXPECT_EQ(postScriptName(sourceSansProRegular), "SourceSansPro-Regular");
    EXPECT_EQ(postScriptName(sourceSansProSemiBold), "SourceSansPro-SemiBold");
    EXPECT_EQ(postScriptName(sourceSansProBold), "SourceSansPro-Bold");
    EXPECT_EQ(postScriptName(poppinsRegular), "Poppins-Regular");
    EXPECT_EQ(postScriptName(poppinsSemiBold), "Poppins-SemiBold");
    // The family name drops the style suffix, so the weight is what tells faces of one family
    // apart: 600 for semibold, 700 for bold.
    EXPECT_EQ(familyName(poppinsSemiBold), "Poppins");
    EXPECT_EQ(fontWeight(sourceSansProSemiBold), 600);
    EXPECT_EQ(fontWeight(sourceSansProBold), 700);
    EXPECT_EQ(fontWeight(poppinsRegular), 400);
}

}  // namespace
}  // namespace tessaloom
