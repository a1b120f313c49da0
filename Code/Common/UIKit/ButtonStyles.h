#pragma once

#include <optional>
#include <variant>

#include "Modules/Captions/Core/Color.h"

namespace tessaloom {

// The looks of the kit's six button styles as values, and the rules that choose a look: the widget
// (StyledButton) only reports what the pointer does and paints what these functions return. A
// style never runs, blocks or delays the button's action: a style's isEnabled changes the look only.

// The states of the filled, outlined and plain styles. Each style uses the subset its Part lists
// (only the secondary style knows `warning`); one enumeration serves all so the look table is one.
enum class ButtonAppearance { plain, hover, press, disabled, loading, warning };

// The filled button in tlPrimary, or in a colour of the creator's choice, or with no fill at all.
struct MainButtonStyle {
    using Appearance = ButtonAppearance;
    MainButtonStyle() = default;
    explicit MainButtonStyle(bool isEnabled, bool isLoading = false, bool clearBackground = false,
                             std::optional<captions::Color> customBackgroundColor = std::nullopt)
        : isEnabled(isEnabled), isLoading(isLoading), clearBackground(clearBackground), customBackgroundColor(customBackgroundColor) {}

    bool isEnabled = true;
    bool isLoading = false;
    bool clearBackground = false;
    std::optional<captions::Color> customBackgroundColor;

    // First match wins: disabled, loading, press, hover, plain.
    Appearance appearance(bool isPressed, bool isHover) const;
    friend bool operator==(const MainButtonStyle&, const MainButtonStyle&) = default;
};

// The outlined button in tlSecondary, with a warning variant.
struct SecondaryButtonStyle {
    using Appearance = ButtonAppearance;
    SecondaryButtonStyle() = default;
    explicit SecondaryButtonStyle(bool isEnabled, bool isLoading = false, bool isWarning = false)
        : isEnabled(isEnabled), isLoading(isLoading), isWarning(isWarning) {}

    bool isEnabled = true;
    bool isLoading = false;
    bool isWarning = false;

    // First match wins: disabled, warning, loading, press, hover, plain.
    Appearance appearance(bool isPressed, bool isHover) const;
    // The one colour of the label and the outline in an appearance.
    static captions::Color color(Appearance appearance);
    friend bool operator==(const SecondaryButtonStyle&, const SecondaryButtonStyle&) = default;
};

// The filled button in the colour "warning".
struct WarningButtonStyle {
    using Appearance = ButtonAppearance;
    WarningButtonStyle() = default;
    explicit WarningButtonStyle(bool isEnabled, bool isLoading = false) : isEnabled(isEnabled), isLoading(isLoading) {}

    bool isEnabled = true;
    bool isLoading = false;

    Appearance appearance(bool isPressed, bool isHover) const;  // as MainButtonStyle
    friend bool operator==(const WarningButtonStyle&, const WarningButtonStyle&) = default;
};

// A coloured label without padding, frame or background.
struct PlainButtonStyle {
    using Appearance = ButtonAppearance;
    PlainButtonStyle() = default;
    explicit PlainButtonStyle(bool isEnabled) : isEnabled(isEnabled) {}

    bool isEnabled = true;

    // First match wins: disabled, press, hover, plain.
    Appearance appearance(bool isPressed, bool isHover) const;
    friend bool operator==(const PlainButtonStyle&, const PlainButtonStyle&) = default;
};

// An outlined button whose disabled look follows the widget's own enabled state (so it looks
// disabled exactly when it cannot be clicked) and whose loading indicator sits over the label.
struct BorderedButtonStyle {
    enum class ButtonState { defaultState, hover, press, disabled, loading };
    BorderedButtonStyle() = default;
    explicit BorderedButtonStyle(bool isLoading) : isLoading(isLoading) {}

    bool isLoading = false;

    // First match wins: press, disabled, hover, loading, default. A hovered loading button shows
    // the hover look, not the indicator.
    ButtonState buttonState(bool isPressed, bool isEnabled, bool isHovered) const;
    friend bool operator==(const BorderedButtonStyle&, const BorderedButtonStyle&) = default;
};

// A filled button of a given colour: the action buttons of the alert card. No hover, disabled or
// loading look; a press dims the fill to 0.9.
struct AlertButtonStyle {
    captions::Color backgroundColor;
    friend bool operator==(const AlertButtonStyle&, const AlertButtonStyle&) = default;
};

using ButtonStyle = std::variant<MainButtonStyle, SecondaryButtonStyle, WarningButtonStyle, PlainButtonStyle,
                                 BorderedButtonStyle, AlertButtonStyle>;

// What the pointer and the widget report.
struct ButtonInteraction {
    ButtonInteraction() = default;
    ButtonInteraction(bool isPressed, bool isHover, bool isEnabled = true) : isPressed(isPressed), isHover(isHover), isEnabled(isEnabled) {}

    bool isPressed = false;
    bool isHover = false;
    bool isEnabled = true;  // the widget's own enabled state: a disabled widget looks disabled unless busy
};

// What to paint. Fills are rounded rectangles of radius 12: the tint is laid over the base. The
// outline is a 1-pixel stroke of the same shape.
struct ButtonLook {
    captions::Color content;  // the label's colour
    std::optional<captions::Color> base;
    std::optional<captions::Color> tint;
    std::optional<captions::Color> outline;
    bool showsIndicator = false;      // the busy indicator is shown
    bool indicatorOverLabel = false;  // ...over the label, which stays visible (bordered), instead of replacing it

    friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};

ButtonLook buttonLook(const ButtonStyle& style, const ButtonInteraction& interaction);

// The geometry of a style, in logical pixels.
struct ButtonMetrics {
    ButtonMetrics() = default;
    ButtonMetrics(int horizontalPadding, int verticalPadding, bool fillsWidth, int minimumWidth = 0)
        : horizontalPadding(horizontalPadding), verticalPadding(verticalPadding), fillsWidth(fillsWidth), minimumWidth(minimumWidth) {}

    int horizontalPadding = 0;
    int verticalPadding = 0;
    bool fillsWidth = false;  // takes all the width offered
    int minimumWidth = 0;
    int cornerRadius = 12;
    int spacing = 10;  // between the parts of the label

    friend bool operator==(const ButtonMetrics&, const ButtonMetrics&) = default;
};

ButtonMetrics buttonMetrics(const ButtonStyle& style);

// The colour with its opacity multiplied by `opacity`.
captions::Color withOpacity(captions::Color color, double opacity);

}  // namespace tessaloom
