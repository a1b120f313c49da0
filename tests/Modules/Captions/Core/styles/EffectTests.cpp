/*
 * Pins the default values of the gradient and the four text effects, and checks that equality on
 * them, on colours and on the text style notices a change in the fields tried. Most checks take a
 * default or copied value, change one field and expect inequality. Changing a default or adding a
 * field to an effect means revisiting the positional lists here.
 */
#include <gtest/gtest.h>

#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/Captions/Core/GradientFill.h"
#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/Captions/Core/TextStyle.h"

using namespace captions;

namespace {

const Color white{1, 1, 1, 1};
const Color black{0, 0, 0, 1};

TEST(Effects, TheDefaultGradientRunsSmoothlyFromWhiteToBlack) {
    const GradientFill gradient;
    EXPECT_EQ(gradient.startColor, white);
    EXPECT_EQ(gradient.endColor, black);
    EXPECT_EQ(gradient.startLocation, 0);
    EXPECT_EQ(gradient.endLocation, 1);
    EXPECT_EQ(gradient.midpoint, 0.5);
    EXPECT_EQ(gradient.interpolation, InterpolationMode::smooth);
    EXPECT_EQ(gradient.angle, 0);
}

TEST(Effects, OnlyTheFaceStartsEnabledAndOpaque) {
    const FaceEffect face;
    EXPECT_TRUE(face.isEnabled);
    EXPECT_EQ(face.fillType, FillType::color);
    EXPECT_EQ(face.color, white);
    EXPECT_EQ(face.gradient, GradientFill{});
    EXPECT_EQ(face.opacity, 100);
    EXPECT_EQ(face.blur, 0);

    // Memberwise construction in declaration order gives the same values.
    EXPECT_EQ((OutlineEffect{false, FillType::color, white, GradientFill{}, 0, 0, 0}), OutlineEffect{});
    // The arguments are matched by position, so reordering fields of the struct would quietly
    // change what these lists mean.
    EXPECT_EQ((GlowEffect{false, FillType::color, white, GradientFill{}, 0, 0, 0}), GlowEffect{});
    EXPECT_EQ((DropShadowEffect{false, FillType::color, white, GradientFill{}, 0, 0, 0, 0}), DropShadowEffect{});
}

TEST(Effects, EqualityCoversEveryFieldIncludingTheUnusedFill) {
    // A colour-filled effect still keeps its gradient, so a difference there is a difference.
    OutlineEffect other;
    // The default midpoint is 0.5 and the default fill is a plain colour, so this changes only a
    // value the current fill does not use.
    other.gradient.midpoint = 0.25;
    EXPECT_NE(OutlineEffect{}, other);

    FaceEffect face;
    face.color.alpha = 0.5;
    EXPECT_NE(FaceEffect{}, face);

    DropShadowEffect shadow;
    shadow.angle = 45;  // its last field
    EXPECT_NE(DropShadowEffect{}, shadow);

    GlowEffect glow;
    // The two zeros differ in their sign bit, so a bytewise comparison would call the effects
    // unequal.
    glow.radius = -0.0;  // numeric equality: -0 equals 0
    EXPECT_EQ(GlowEffect{}, glow);
}

TEST(Effects, ColoursCompareExactlyWithoutChannelQuantisation) {
    // Scaled to 8 bits, 127.5 and about 127.502 would both round to 128; comparing the doubles
    // themselves keeps the colours apart.
    EXPECT_NE((Color{0.5, 0.5, 0.5, 1}), (Color{0.5000076, 0.5, 0.5, 1}));
    EXPECT_EQ((Color{0.2196078431372549, 0, 0, 1}), (Color{0.2196078431372549, 0, 0, 1}));
}

TEST(TextStyleModel, EqualityComparesEveryField) {
    TextStyle style;
    style.font = "Helvetica";
    style.fontColor = "1 1 1 1";
    TextStyle same = style;
    EXPECT_EQ(style, same);

    same.alignment = TextStyle::TextAlignment::justifyFull;
    EXPECT_NE(style, same);

    TextStyle shadowed = style;
    // A change inside a nested effect must reach the style's own equality; being the last field,
    // it also shows that the comparison runs to the end.
    shadowed.dropShadowEffect.isEnabled = true;  // the last field
    EXPECT_NE(style, shadowed);

    TextStyle moved = style;
    // Only z moves, so equality has to take in the third coordinate too.
    moved.position.z = 1;
    EXPECT_NE(style, moved);
}

}  // namespace
