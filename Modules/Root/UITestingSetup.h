#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "BaseKit/SafetyStorage.h"
#include "BaseKit/UserDefaults.h"

namespace tessaloom {

// What a UI-test run asks of the application at launch, read from its arguments and environment.
// Nothing applies without the launch argument "UI-Testing". Then every variable named
// "UI-UserDefaultsTestingKey_<key>" writes the standard defaults: "YES" stores true, "NO" stores
// false (or, for "selectedInterests", deletes that keychain item), anything else is stored as text;
// and every "UI-ActionTestingKey_<name>" asks for an action: "login" with the value "EMAIL" signs in
// with the test account, "logout" signs out whatever its value. Comparisons are exact.
//
// The test account is a setting of the test set-up, never a constant here: the variables
// "UI-TestingAccountEmail" and "UI-TestingAccountPassword" of the same run.
struct UITestingSetup {
    static constexpr const char* launchArgument = "UI-Testing";
    static constexpr const char* defaultsPrefix = "UI-UserDefaultsTestingKey_";
    static constexpr const char* actionPrefix = "UI-ActionTestingKey_";
    static constexpr const char* accountEmailVariable = "UI-TestingAccountEmail";
    static constexpr const char* accountPasswordVariable = "UI-TestingAccountPassword";
    static constexpr const char* keychainRemovedKey = "selectedInterests";

    // Variables by name; the order of a std::map makes a run repeatable.
    using Environment = std::map<std::string, std::string>;

    struct SetBoolean {
        std::string key;
        bool value = false;
        friend bool operator==(const SetBoolean&, const SetBoolean&) = default;
    };
    struct SetString {
        std::string key;
        std::string value;
        friend bool operator==(const SetString&, const SetString&) = default;
    };
    struct RemoveKeychainItem {
        std::string key;
        friend bool operator==(const RemoveKeychainItem&, const RemoveKeychainItem&) = default;
    };
    using DefaultsStep = std::variant<SetBoolean, SetString, RemoveKeychainItem>;

    enum class Action { login, logout };

    struct Account {
        std::string email;
        std::string password;
        friend bool operator==(const Account&, const Account&) = default;
    };

    std::vector<DefaultsStep> defaults;
    std::vector<Action> actions;
    // Present when the run named both variables of the account.
    std::optional<Account> account;

    friend bool operator==(const UITestingSetup&, const UITestingSetup&) = default;

    static bool isRequested(const std::vector<std::string>& arguments);
    // Empty unless `arguments` hold "UI-Testing".
    static UITestingSetup read(const std::vector<std::string>& arguments, const Environment& environment);

    // Writes the defaults steps in order into `defaults`, deleting keychain items from `keychain`.
    // A deletion that fails ends the run there (later steps are not applied); answers false then.
    static bool applyDefaults(const std::vector<DefaultsStep>& steps, basekit::UserDefaults& defaults,
                              basekit::SafetyStorage& keychain);
};

}  // namespace tessaloom
