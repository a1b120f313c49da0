#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "Modules/Captions/Core/Color.h"

namespace tessaloom {

// One button of the alert card: its role and colour, its title (already localised) and its work.
// Two actions are the same element of the row when their titles and types are equal; the closure
// never takes part, so callers give each action of one alert a distinct title or type.
struct TessaloomActionData {
    struct Custom {
        captions::Color color;
        friend bool operator==(const Custom&, const Custom&) = default;
    };
    struct Primary {
        friend bool operator==(const Primary&, const Primary&) = default;
    };
    // Fills the button with "warning"; its click only closes the alert and never runs `value`.
    struct Destructive {
        friend bool operator==(const Destructive&, const Destructive&) = default;
    };
    using ActionType = std::variant<Custom, Primary, Destructive>;

    ActionType type;
    std::string title;
    std::function<void()> value;

    static TessaloomActionData primary(std::string title, std::function<void()> value) {
        return {Primary{}, std::move(title), std::move(value)};
    }
    static TessaloomActionData destructive(std::string title, std::function<void()> value = {}) {
        return {Destructive{}, std::move(title), std::move(value)};
    }
    static TessaloomActionData custom(captions::Color color, std::string title, std::function<void()> value) {
        return {Custom{color}, std::move(title), std::move(value)};
    }

    bool isDestructive() const { return std::holds_alternative<Destructive>(type); }
    // The fill of the button: tlPrimary, warning, or the custom colour.
    captions::Color color() const;

    friend bool operator==(const TessaloomActionData& a, const TessaloomActionData& b) {
        return a.title == b.title && a.type == b.type;
    }
};

// An alert with a row of buttons, left to right (possibly none), or one closed by its cross only.
struct TessaloomAlertType {
    struct Actionable {
        std::vector<TessaloomActionData> actions;
        friend bool operator==(const Actionable&, const Actionable&) = default;
    };
    struct Content {
        friend bool operator==(const Content&, const Content&) = default;
    };
    std::variant<Actionable, Content> kind = Content{};

    static TessaloomAlertType actionable(std::vector<TessaloomActionData> actions) { return {Actionable{std::move(actions)}}; }
    static TessaloomAlertType content() { return {Content{}}; }

    friend bool operator==(const TessaloomAlertType&, const TessaloomAlertType&) = default;
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::TessaloomActionData> {
    // The title, then the case (primary 0, destructive 1, custom 2) and, for custom, the colour.
    std::size_t operator()(const tessaloom::TessaloomActionData& action) const noexcept;
};
