/*
 * Turns a button style and the state of its pointer and widget into the colours and geometry to
 * paint. buttonLook() first merges the widget's enabled state into a copy of the style, then lets
 * that style's own priority rule pick an appearance, and finally maps the appearance to colours.
 * The filled styles share one mapping and the outlined and plain ones another. buttonMetrics() is
 * independent of this path and looks only at which style is held. The functions keep no state, so
 * equal inputs give equal results.
 */
#include "Code/Common/UIKit/ButtonStyles.h"

#include "Code/Common/UIKit/Contrast.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

using captions::Color;

namespace {

// The order of the tests is the priority: a loading button that is also pressed reports `loading`,
// so it gets no press tint from filledLook().
ButtonAppearance filledAppearance(bool isEnabled, bool isLoading, bool isPressed, bool isHover) {
    if (!isEnabled) return ButtonAppearance::disabled;
    if (isLoading) return ButtonAppearance::loading;
    if (isPressed) return ButtonAppearance::press;
    if (isHover) return ButtonAppearance::hover;
    return ButtonAppearance::plain;
}

// The filled styles: a base (the style's colour, grey20 when disabled) and a tint over it. The label
// is white unless white would not read on the fill (a light custom colour, the warning red): then
// it is dark.
ButtonLook filledLook(Color baseColor, ButtonAppearance appearance, bool isLoading) {
    ButtonLook look;
    // The label colour is chosen against the base colour before any tint, so it stays the same
    // between plain, hover, press and loading.
    look.content = appearance == ButtonAppearance::disabled ? NamedColors::grey50() : readableTextOn(baseColor);
    look.base = appearance == ButtonAppearance::disabled ? NamedColors::grey20() : baseColor;
    if (appearance == ButtonAppearance::hover) look.tint = withOpacity(Color::white(), 0.1);
    if (appearance == ButtonAppearance::press) look.tint = withOpacity(NamedColors::grey(), 0.2);
    // The indicator follows isLoading alone: a disabled loading button shows it on grey20.
    look.showsIndicator = isLoading;
    return look;
}

// The label colours shared by the plain, secondary and bordered styles.
Color outlinedColor(ButtonAppearance appearance) {
    // The switch has no default so that compilers can warn when a new enumerator is left out; the
    // return after it covers a value outside the enumeration.
    switch (appearance) {
        case ButtonAppearance::hover: return NamedColors::tetriary();
        case ButtonAppearance::press: return withOpacity(NamedColors::tlSecondary(), 0.7);
        case ButtonAppearance::disabled: return NamedColors::grey20();
        case ButtonAppearance::warning: return NamedColors::warning();
        // A loading button keeps the plain colour, because the busy state is carried by the
        // indicator and not by the colour.
        case ButtonAppearance::plain:
        case ButtonAppearance::loading: return NamedColors::tlSecondary();
    }
    return NamedColors::tlSecondary();
}

// Maps the bordered style's own states onto the shared enumeration, so that outlinedColor() can
// serve it too.
ButtonAppearance borderedAppearance(BorderedButtonStyle::ButtonState state) {
    switch (state) {
        case BorderedButtonStyle::ButtonState::hover: return ButtonAppearance::hover;
        case BorderedButtonStyle::ButtonState::press: return ButtonAppearance::press;
        case BorderedButtonStyle::ButtonState::disabled: return ButtonAppearance::disabled;
        case BorderedButtonStyle::ButtonState::loading: return ButtonAppearance::loading;
        case BorderedButtonStyle::ButtonState::defaultState: return ButtonAppearance::plain;
    }
    return ButtonAppearance::plain;
}

// Merges several lambdas into one callable with an overload for each, which std::visit then picks
// by the held type. An exact non-template overload wins over a generic `auto` one, so a generic
// lambda acts as the fallback.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

Color withOpacity(Color color, double opacity) {
    color.alpha *= opacity;
    return color;
}

ButtonAppearance MainButtonStyle::appearance(bool isPressed, bool isHover) const {
    return filledAppearance(isEnabled, isLoading, isPressed, isHover);
}

ButtonAppearance WarningButtonStyle::appearance(bool isPressed, bool isHover) const {
    return filledAppearance(isEnabled, isLoading, isPressed, isHover);
}

ButtonAppearance SecondaryButtonStyle::appearance(bool isPressed, bool isHover) const {
    if (!isEnabled) return ButtonAppearance::disabled;
    // Warning comes before loading, so a loading warning button keeps the warning colour;
    // buttonLook() still shows its indicator, as it reads isLoading directly.
    if (isWarning) return ButtonAppearance::warning;
    if (isLoading) return ButtonAppearance::loading;
    if (isPressed) return ButtonAppearance::press;
    if (isHover) return ButtonAppearance::hover;
    return ButtonAppearance::plain;
}

Color SecondaryButtonStyle::color(Appearance appearance) { return outlinedColor(appearance); }

ButtonAppearance PlainButtonStyle::appearance(bool isPressed, bool isHover) const {
    if (!isEnabled) return ButtonAppearance::disabled;
    if (isPressed) return ButtonAppearance::press;
    if (isHover) return ButtonAppearance::hover;
    return ButtonAppearance::plain;
}

BorderedButtonStyle::ButtonState BorderedButtonStyle::buttonState(bool isPressed, bool isEnabled, bool isHovered) const {
    if (isPressed) return ButtonState::press;
    if (!isEnabled) return ButtonState::disabled;
    if (isHovered) return ButtonState::hover;
    if (isLoading) return ButtonState::loading;
    return ButtonState::defaultState;
}

namespace {

// A button the widget disables (a screen that blocks it, a disabled parent) must read as disabled,
// or it looks pressable and does nothing. A busy button keeps its indicator: screens disable the
// widget while its work runs only to hold off a second press.
ButtonStyle withWidgetEnabled(ButtonStyle style, bool widgetEnabled) {
    if (widgetEnabled) return style;
    // For a disabled widget, isEnabled survives only together with isLoading: enabled and loading
    // stays true and looks busy, enabled and idle becomes false and looks disabled. A style that
    // was already disabled stays disabled. The fallback leaves the bordered style alone, since
    // buttonState() receives the widget's state as an argument, and the alert style, which has no
    // such flag. The changes go to the by-value copy, not to the caller's style.
    std::visit(Overloaded{
                   [](MainButtonStyle& main) { main.isEnabled = main.isEnabled && main.isLoading; },
                   [](WarningButtonStyle& warning) { warning.isEnabled = warning.isEnabled && warning.isLoading; },
                   [](SecondaryButtonStyle& secondary) { secondary.isEnabled = secondary.isEnabled && secondary.isLoading; },
                   [](PlainButtonStyle& plain) { plain.isEnabled = false; },
                   [](auto&) {},
               },
               style);
    return style;
}

}  // namespace

ButtonLook buttonLook(const ButtonStyle& givenStyle, const ButtonInteraction& interaction) {
    const bool pressed = interaction.isPressed;
    const bool hover = interaction.isHover;
    const ButtonStyle style = withWidgetEnabled(givenStyle, interaction.isEnabled);
    // There is no generic fallback here, so a style added to the variant does not compile until it
    // gets its own branch. All branches must return the same type, ButtonLook.
    return std::visit(
        Overloaded{
            [&](const MainButtonStyle& main) {
                const auto appearance = main.appearance(pressed, hover);
                auto look = filledLook(main.customBackgroundColor.value_or(NamedColors::tlPrimary()), appearance, main.isLoading);
                // This has to follow filledLook(), which sets a tint on hover or press whatever
                // the background; clearing the base alone would still paint that tint.
                if (main.clearBackground) {
                    look.base.reset();
                    look.tint.reset();
                }
                return look;
            },
            [&](const WarningButtonStyle& warning) {
                return filledLook(NamedColors::warning(), warning.appearance(pressed, hover), warning.isLoading);
            },
            [&](const SecondaryButtonStyle& secondary) {
                // Label and outline take the same colour, so they change together in every
                // appearance.
                const auto color = SecondaryButtonStyle::color(secondary.appearance(pressed, hover));
                ButtonLook look;
                look.content = color;
                look.outline = color;
                look.showsIndicator = secondary.isLoading;
                return look;
            },
            [&](const PlainButtonStyle& plain) {
                ButtonLook look;
                look.content = outlinedColor(plain.appearance(pressed, hover));
                return look;
            },
            [&](const BorderedButtonStyle& bordered) {
                // Uses the widget's enabled state directly, because this style has no flag of its
                // own for withWidgetEnabled() to change.
                const auto state = bordered.buttonState(pressed, interaction.isEnabled, hover);
                const auto color = outlinedColor(borderedAppearance(state));
                ButtonLook look;
                look.content = color;
                look.outline = color;
                // Follows the chosen state and not isLoading: while a loading button is pressed,
                // hovered or disabled, another state wins and the indicator is hidden.
                look.showsIndicator = state == BorderedButtonStyle::ButtonState::loading;
                look.indicatorOverLabel = true;
                return look;
            },
            [&](const AlertButtonStyle& alert) {
                ButtonLook look;
                // Measured against the undimmed colour, so the label does not switch between white
                // and black during a press.
                look.content = readableTextOn(alert.backgroundColor);
                look.base = pressed ? withOpacity(alert.backgroundColor, 0.9) : alert.backgroundColor;
                return look;
            },
        },
        style);
}

// Depends on the kind of style alone, not on its flags or the pointer, so hovering, pressing or
// loading does not change these values.
ButtonMetrics buttonMetrics(const ButtonStyle& style) {
    return std::visit(Overloaded{
                          [](const PlainButtonStyle&) { return ButtonMetrics{}; },
                          [](const BorderedButtonStyle&) { return ButtonMetrics{0, 8, true}; },
                          [](const AlertButtonStyle&) {
                              // The fourth value is the minimum width; the other styles leave it
                              // at 0.
                              return ButtonMetrics{0, 8, true, 150};
                          },
                          [](const auto&) { return ButtonMetrics{8, 8, true}; },
                      },
                      style);
}

}  // namespace tessaloom
