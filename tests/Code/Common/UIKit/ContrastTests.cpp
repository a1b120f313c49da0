#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Common/UIKit/ButtonStyles.h"
#include "Code/Common/UIKit/Contrast.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

using captions::Color;
using N = NamedColors;

TEST(ContrastTest, RatiosOfKnownPairs) {
    EXPECT_NEAR(contrastRatio(Color::black(), Color::white()), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Color::white(), Color::white()), 1.0, 1e-9);
    // #777777 on white is the classic just-failing grey (4.48:1).
    const Color grey77{0x77 / 255.0, 0x77 / 255.0, 0x77 / 255.0, 1};
    EXPECT_NEAR(contrastRatio(grey77, Color::white()), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(contrastRatio(grey77, Color::black()), contrastRatio(Color::black(), grey77));
    // Half-transparent white over black is the 50% sRGB grey.
    EXPECT_EQ(composite(Color{1, 1, 1, 0.5}, Color::black()), (Color{0.5, 0.5, 0.5, 1}));
}

TEST(ContrastTest, ReadableTextIsWhiteOnDarkFillsAndDarkOnLightOnes) {
    EXPECT_EQ(readableTextOn(N::tlPrimary()), Color::white());
    EXPECT_EQ(readableTextOn(Color{0.1, 0.2, 0.3, 1}), Color::white());
    EXPECT_EQ(readableTextOn(N::tlYellow()), Color::black());
    EXPECT_EQ(readableTextOn(N::warning()), Color::black()) << "white on the warning red is about 3:1";
}

struct Pair {
    std::string name;
    Color foreground;  // may be translucent: laid over the background first
    Color background;  // opaque
    double minimum;
};

// A filled button's label against its fill (tint over base over the window), or an outlined or
// plain button's label against the window.
Pair buttonPair(const std::string& name, const ButtonStyle& style, const ButtonInteraction& interaction, double minimum) {
    const ButtonLook look = buttonLook(style, interaction);
    Color fill = N::tlBackground();
    if (look.base) fill = composite(*look.base, fill);
    if (look.tint) fill = composite(*look.tint, fill);
    return {name, look.content, fill, minimum};
}

TEST(ContrastTest, EveryPairOfTheKitReadsAtItsMinimum) {
    const ButtonInteraction plain{}, hover{false, true}, press{true, false};
    const ButtonInteraction disabledWidget{false, false, false};
    std::vector<Pair> pairs{
        // Body, secondary and accent texts on the window, the text fields and the pickers.
        {"white on the window", N::white(), N::tlBackground(), textContrast},
        {"white on grey5 (text fields, lists)", N::white(), N::grey5(), textContrast},
        {"white on grey20 (pickers, numeric fields)", N::white(), N::grey20(), textContrast},
        {"grey90 titles on the window", N::grey90(), N::tlBackground(), textContrast},
        {"grey70 secondary text on the window", N::grey70(), N::tlBackground(), textContrast},
        {"grey50 slider labels on the window", N::grey50(), N::tlBackground(), textContrast},
        {"tlSecondary links on the window", N::tlSecondary(), N::tlBackground(), textContrast},
        {"tlSecondary links on grey5", N::tlSecondary(), N::grey5(), textContrast},
        {"warning error tips on the window", N::warning(), N::tlBackground(), textContrast},
        {"tlYellow cue text on the window", N::tlYellow(), N::tlBackground(), textContrast},
        {"tetriary focused field text on grey20", N::tetriary(), N::grey20(), textContrast},
        // Disabled text.
        {"grey50 disabled text on grey20", N::grey50(), N::grey20(), shapeContrast},
        {"grey20 disabled label on the window", N::grey20(), N::tlBackground(), shapeContrast},
        // The shapes a control cannot be used without.
        {"slider fill on its track", N::quaternary(), N::grey20(), shapeContrast},
        {"focus frame on the window", N::tetriary(), N::tlBackground(), shapeContrast},
        {"focus frame on grey20 controls", N::tetriary(), N::grey20(), shapeContrast},
        {"focus frame on grey5 fields", N::tetriary(), N::grey5(), shapeContrast},
    };
    // Every enabled look of every style, and the disabled ones at the lower minimum.
    const ButtonStyle enabledStyles[] = {MainButtonStyle{}, WarningButtonStyle{}, SecondaryButtonStyle{},
                                         SecondaryButtonStyle(true, false, true), PlainButtonStyle{},
                                         BorderedButtonStyle{}, AlertButtonStyle{N::tlPrimary()},
                                         AlertButtonStyle{N::warning()}};
    int index = 0;
    for (const auto& style : enabledStyles) {
        const std::string prefix = "style " + std::to_string(index++);
        pairs.push_back(buttonPair(prefix + " plain", style, plain, textContrast));
        pairs.push_back(buttonPair(prefix + " hover", style, hover, textContrast));
        pairs.push_back(buttonPair(prefix + " press", style, press, textContrast));
    }
    pairs.push_back(buttonPair("main disabled", MainButtonStyle{false}, plain, shapeContrast));
    pairs.push_back(buttonPair("warning disabled", WarningButtonStyle{false}, plain, shapeContrast));
    pairs.push_back(buttonPair("secondary disabled", SecondaryButtonStyle{false}, plain, shapeContrast));
    pairs.push_back(buttonPair("plain disabled", PlainButtonStyle{false}, plain, shapeContrast));
    pairs.push_back(buttonPair("bordered disabled", BorderedButtonStyle{}, disabledWidget, shapeContrast));

    for (const auto& pair : pairs) {
        const double ratio = contrastRatio(composite(pair.foreground, pair.background), pair.background);
        EXPECT_GE(ratio, pair.minimum) << pair.name;
    }
}

TEST(ContrastTest, WhiteTextNeverLandsOnAFillWhereItFails) {
    // Custom-coloured main buttons of any fill, the mid tones where neither white nor the window's
    // near-black reaches 4.5:1 included: the label always reads.
    for (double level = 0; level <= 1.0; level += 0.05) {
        for (const Color fill : {Color{level, level, level, 1}, Color{level, 0.3, 1 - level, 1}, Color{1, level, 0.2, 1}}) {
            const ButtonLook look = buttonLook(MainButtonStyle(true, false, false, fill), {});
            EXPECT_GE(contrastRatio(look.content, fill), textContrast) << fill.red << ' ' << fill.green << ' ' << fill.blue;
        }
    }
}

}  // namespace
}  // namespace tessaloom
