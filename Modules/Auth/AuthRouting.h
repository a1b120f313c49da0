#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessaloom {

// The auth switcher's three screens. A route carries the switches its screen offers; the views
// (the screens' containers) are made on the widget side.
struct AuthRouting {
    struct Route {
        // Which screen, by name: callers open the switcher on one of these. Made from exactly the
        // texts "signIn", "signUp" and "forgotPassword" (case-sensitive); any other text gives none.
        enum class Id { signIn, signUp, forgotPassword };

        static std::optional<Id> idFromRawValue(std::string_view text);
        static std::string rawValue(Id id);

        struct SignIn {
            std::function<void()> signUpAction;
            std::function<void()> forgotAction;
        };
        struct SignUp {
            std::function<void()> signInAction;
        };
        struct ForgotPassword {
            std::function<void()> signInAction;
        };

        std::variant<SignIn, SignUp, ForgotPassword> value;

        Id id() const { return static_cast<Id>(value.index()); }
    };
};

}  // namespace tessaloom
