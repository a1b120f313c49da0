/*
 * Pins how a button style and an interaction become a look. A style first reduces its own flags
 * and the pointer state to one appearance, then buttonLook turns that into label, fill, tint and
 * outline colours plus the indicator flags, and buttonMetrics gives the sizes separately. The
 * tests follow the same path: state rules first, then full looks, then the widget's enabled state,
 * and last the metrics. They are tables of independent rows, so a new style or flag is covered by
 * adding rows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Code/Common/UIKit/ButtonStyles.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

using A = ButtonAppearance;
using captions::Color;

// The first-match order of each style's state rule, over the inputs that compete.
TEST(ButtonStylesTest, StateRulesTakeTheFirstMatch) {
    // Holds the computed appearance rather than the style, because each style is a type of its own
    // with its own appearance method.
    struct Row {
        const char* name;
        A actual;
        A expected;
    };
    // Main checks disabled, loading, press, hover, then plain; secondary puts warning between
    // disabled and loading. In the first row all four of main's conditions hold at once (disabled,
    // loading, pressed, hovered) and disabled wins. Swapping two checks in a rule breaks the row
    // where both hold.
    const Row rows[] = {
        {"main disabled beats loading", MainButtonStyle(false, true).appearance(true, true), A::disabled},
        {"main loading beats press", MainButtonStyle(true, true).appearance(true, true), A::loading},
        {"main press beats hover", MainButtonStyle{}.appearance(true, true), A::press},
        {"main hover", MainButtonStyle{}.appearance(false, true), A::hover},
        {"main plain", MainButtonStyle{}.appearance(false, false), A::plain},
        {"warning disabled beats loading", WarningButtonStyle{false, true}.appearance(false, false), A::disabled},
        {"warning loading beats press", WarningButtonStyle{true, true}.appearance(true, false), A::loading},
        {"secondary disabled beats warning", SecondaryButtonStyle(false, false, true).appearance(false, false), A::disabled},
        {"secondary warning beats loading", SecondaryButtonStyle(true, true, true).appearance(true, true), A::warning},
        {"secondary loading beats press", SecondaryButtonStyle(true, true, false).appearance(true, true), A::loading},
        {"secondary press", SecondaryButtonStyle{}.appearance(true, false), A::press},
        {"plain disabled beats press", PlainButtonStyle{false}.appearance(true, true), A::disabled},
        {"plain press beats hover", PlainButtonStyle{}.appearance(true, true), A::press},
        {"plain hover", PlainButtonStyle{}.appearance(false, true), A::hover},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the name tells
    // which row it was.
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

TEST(ButtonStylesTest, BorderedStateFollowsPressThenTheWidgetThenHoverThenLoading) {
    using S = BorderedButtonStyle::ButtonState;
    // The arguments are pressed, widget enabled, hovered, which is not the order of
    // ButtonInteraction (pressed, hovered, enabled). The style is loading in four of the five
    // checks, so each of them also shows what outranks loading. Press comes first, even before a
    // disabled widget.
    const BorderedButtonStyle loading{true};
    EXPECT_EQ(loading.buttonState(true, false, true), S::press);
    EXPECT_EQ(loading.buttonState(false, false, true), S::disabled);
    EXPECT_EQ(loading.buttonState(false, true, true), S::hover) << "a hovered loading button shows hover, not the indicator";
    EXPECT_EQ(loading.buttonState(false, true, false), S::loading);
    EXPECT_EQ(BorderedButtonStyle{}.buttonState(false, true, false), S::defaultState);
}

TEST(ButtonStylesTest, LooksFollowTheColourTable) {
    const Color white = Color::white();
    // Laid over the fill as a separate layer, so the base colour stays the same: a light veil for
    // hover, a grey one for press.
    const Color tint = withOpacity(white, 0.1);
    const Color pressTint = withOpacity(NamedColors::grey(), 0.2);
    const Color custom{0.1, 0.2, 0.3, 1};
    // Secondary's press colour, used for both label and outline, so the two dim together.
    const Color dimmedSecondary = withOpacity(NamedColors::tlSecondary(), 0.7);
    // White does not read on the warning red or on a light custom fill: those labels are dark.
    const Color dark = Color::black();
    // By the WCAG formula, white on this colour is only about 1.4:1 and black about 14.9:1, so the
    // label turns dark. On the custom colour above, white reaches about 12.9:1 and stays.
    const Color light{0.95, 0.85, 0.4, 1};
    // ButtonStyle accepts each concrete style, so one table can mix them. An empty interaction
    // means not pressed, not hovered and enabled.
    struct Row {
        const char* name;
        ButtonStyle style;
        ButtonInteraction interaction;
        ButtonLook expected;
    };
    // The expected values are label, base fill, tint, outline, whether the indicator shows, and a
    // last flag that is true in the bordered rows alone, with or without an indicator. The
    // indicator does not simply follow the appearance: a disabled main button that is loading
    // takes the disabled colours and still shows it, while hover hides it on a bordered one. A
    // clear background drops both fill and tint, so a press leaves no trace there. The last alert
    // row also disables the widget, and the look still equals the plain one.
    const Row rows[] = {
        {"main plain", MainButtonStyle{}, {}, {white, NamedColors::tlPrimary(), std::nullopt, std::nullopt, false, false}},
        {"main hover", MainButtonStyle{}, {false, true}, {white, NamedColors::tlPrimary(), tint, std::nullopt, false, false}},
        {"main press", MainButtonStyle{}, {true, false}, {white, NamedColors::tlPrimary(), pressTint, std::nullopt, false, false}},
        {"main disabled and loading shows the indicator on grey20", MainButtonStyle(false, true), {},
         {NamedColors::grey50(), NamedColors::grey20(), std::nullopt, std::nullopt, true, false}},
        {"main custom colour in hover", MainButtonStyle(true, false, false, custom), {false, true}, {white, custom, tint, std::nullopt, false, false}},
        {"main custom colour in loading", MainButtonStyle(true, true, false, custom), {}, {white, custom, std::nullopt, std::nullopt, true, false}},
        {"main custom colour gives way to grey20 when disabled", MainButtonStyle(false, false, false, custom), {},
         {NamedColors::grey50(), NamedColors::grey20(), std::nullopt, std::nullopt, false, false}},
        {"main light custom colour gets a dark label", MainButtonStyle(true, false, false, light), {false, true},
         {dark, light, tint, std::nullopt, false, false}},
        {"main clear background has no fill even pressed", MainButtonStyle(true, false, true), {true, true},
         {white, std::nullopt, std::nullopt, std::nullopt, false, false}},
        {"main clear background still greys its label", MainButtonStyle(false, false, true), {},
         {NamedColors::grey50(), std::nullopt, std::nullopt, std::nullopt, false, false}},
        {"warning plain", WarningButtonStyle{}, {}, {dark, NamedColors::warning(), std::nullopt, std::nullopt, false, false}},
        {"warning press", WarningButtonStyle{}, {true, false}, {dark, NamedColors::warning(), pressTint, std::nullopt, false, false}},
        {"secondary hover", SecondaryButtonStyle{}, {false, true},
         {NamedColors::tetriary(), std::nullopt, std::nullopt, NamedColors::tetriary(), false, false}},
        {"secondary press", SecondaryButtonStyle{}, {true, false}, {dimmedSecondary, std::nullopt, std::nullopt, dimmedSecondary, false, false}},
        {"secondary warning and loading: indicator in a warning outline", SecondaryButtonStyle(true, true, true), {},
         {NamedColors::warning(), std::nullopt, std::nullopt, NamedColors::warning(), true, false}},
        {"secondary warning but disabled is grey20", SecondaryButtonStyle(false, false, true), {},
         {NamedColors::grey20(), std::nullopt, std::nullopt, NamedColors::grey20(), false, false}},
        {"plain disabled", PlainButtonStyle{false}, {}, {NamedColors::grey20(), std::nullopt, std::nullopt, std::nullopt, false, false}},
        {"plain hover", PlainButtonStyle{}, {false, true}, {NamedColors::tetriary(), std::nullopt, std::nullopt, std::nullopt, false, false}},
        {"bordered loading: indicator over the label", BorderedButtonStyle{true}, {},
         {NamedColors::tlSecondary(), std::nullopt, std::nullopt, NamedColors::tlSecondary(), true, true}},
        {"bordered loading and hovered: hover, no indicator", BorderedButtonStyle{true}, {false, true},
         {NamedColors::tetriary(), std::nullopt, std::nullopt, NamedColors::tetriary(), false, true}},
        {"bordered follows the widget's enabled state", BorderedButtonStyle{true}, {false, false, false},
         {NamedColors::grey20(), std::nullopt, std::nullopt, NamedColors::grey20(), false, true}},
        {"alert pressed dims its fill", AlertButtonStyle{custom}, {true, false},
         {white, withOpacity(custom, 0.9), std::nullopt, std::nullopt, false, false}},
        {"alert destructive red gets a dark label", AlertButtonStyle{NamedColors::warning()}, {},
         {dark, NamedColors::warning(), std::nullopt, std::nullopt, false, false}},
        {"alert has no hover look", AlertButtonStyle{custom}, {false, true, false}, {white, custom, std::nullopt, std::nullopt, false, false}},
    };
    for (const auto& row : rows) EXPECT_EQ(buttonLook(row.style, row.interaction), row.expected) << row.name;
}

// A widget disabled by its screen reads as disabled whatever its style says, except while busy.
TEST(ButtonStylesTest, ADisabledWidgetLooksDisabledUnlessItIsBusy) {
    // Hovered as well as disabled, so a row also fails if hover gets through to the look.
    const ButtonInteraction widgetDisabled{false, true, false};
    struct Row {
        const char* name;
        ButtonStyle style;
        // The style whose look at rest must come out. Comparing two looks keeps this test
        // independent of the actual colours, which the table above already pins.
        ButtonStyle expectedLike;
    };
    // Busy styles are expected to match themselves, which also means that hover has no effect on
    // them. Bordered is left out because its rule differs: in the table above, a disabled widget
    // takes the indicator away even while the style is loading.
    const Row rows[] = {
        {"main", MainButtonStyle{}, MainButtonStyle{false}},
        {"main busy keeps its indicator", MainButtonStyle(true, true), MainButtonStyle(true, true)},
        {"warning", WarningButtonStyle{}, WarningButtonStyle{false}},
        {"secondary", SecondaryButtonStyle{}, SecondaryButtonStyle{false}},
        {"secondary busy keeps its indicator", SecondaryButtonStyle(true, true), SecondaryButtonStyle(true, true)},
        {"plain (a back or close control)", PlainButtonStyle{}, PlainButtonStyle{false}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(buttonLook(row.style, widgetDisabled), buttonLook(row.expectedLike, {})) << row.name;
    }
}

// Loading keeps the plain colour, so only the indicator sets a busy secondary button apart; hover
// and press colours are checked through the looks above.
TEST(ButtonStylesTest, SecondaryColourPerAppearance) {
    EXPECT_EQ(SecondaryButtonStyle::color(A::plain), NamedColors::tlSecondary());
    EXPECT_EQ(SecondaryButtonStyle::color(A::loading), NamedColors::tlSecondary());
    EXPECT_EQ(SecondaryButtonStyle::color(A::warning), NamedColors::warning());
    EXPECT_EQ(SecondaryButtonStyle::color(A::disabled), NamedColors::grey20());
}

TEST(ButtonStylesTest, MetricsGivePaddingsAndWidths) {
    EXPECT_EQ(buttonMetrics(MainButtonStyle{}), (ButtonMetrics{8, 8, true}));
    EXPECT_EQ(buttonMetrics(SecondaryButtonStyle{}), (ButtonMetrics{8, 8, true}));
    // Plain adds nothing to the default metrics, so its size comes from its content.
    EXPECT_EQ(buttonMetrics(PlainButtonStyle{}), (ButtonMetrics{}));
    EXPECT_EQ(buttonMetrics(BorderedButtonStyle{}), (ButtonMetrics{0, 8, true}));
    // Alert buttons are checked member by member, which leaves their other metrics unpinned.
    EXPECT_EQ(buttonMetrics(AlertButtonStyle{}).minimumWidth, 150);
    EXPECT_EQ(buttonMetrics(AlertButtonStyle{}).horizontalPadding, 0);
}

}  // namespace
}  // namespace tessaloom
