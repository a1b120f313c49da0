#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace unaflow {

// An alert ready to be shown: what the Qt presenter puts in its message box. Buttons are listed in
// the order they are offered (a two-button alert: primary, then secondary); an alert without buttons
// is closed only by the user dismissing it.
struct Alert {
    struct Button {
        enum class Kind {
            standard,     // a plain button (the platform's "default" kind)
            cancel,       // cancels; the presenter binds it to Escape
            destructive,  // shown as dangerous
        };

        std::string label;
        Kind kind = Kind::standard;
        // Runs when the button is pressed, after the alert closed; may be empty.
        std::function<void()> action;

        static Button standard(std::string label, std::function<void()> action = {}) {
            return Button{std::move(label), Kind::standard, std::move(action)};
        }
        static Button cancel(std::string label, std::function<void()> action = {}) {
            return Button{std::move(label), Kind::cancel, std::move(action)};
        }
        static Button destructive(std::string label, std::function<void()> action = {}) {
            return Button{std::move(label), Kind::destructive, std::move(action)};
        }
    };

    std::string title;
    std::optional<std::string> message;
    std::vector<Button> buttons;
};

}  // namespace unaflow
