/*
 * Translates launch arguments and environment variables into a list of steps, and separately
 * carries out the storage steps. read() only records and touches no storage; applyDefaults()
 * replays the recorded defaults, while the actions and the account stay in the result for the
 * caller. Steps follow the sorted order of the variable names.
 */
#include "Modules/Root/UITestingSetup.h"

#include <algorithm>
#include <string_view>

namespace tessaloom {
namespace {

std::optional<std::string> suffixAfter(std::string_view name, std::string_view prefix) {
    // A name shorter than the prefix compares unequal and stops here, so the next substr never
    // starts past the end. A name equal to the prefix does match and yields an empty key.
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    return std::string(name.substr(prefix.size()));
}

}  // namespace

bool UITestingSetup::isRequested(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), launchArgument) != arguments.end();
}

UITestingSetup UITestingSetup::read(const std::vector<std::string>& arguments, const Environment& environment) {
    UITestingSetup setup;
    if (!isRequested(arguments)) return setup;
    for (const auto& [name, value] : environment) {
        if (const auto key = suffixAfter(name, defaultsPrefix)) {
            if (value == "YES") {
                setup.defaults.emplace_back(SetBoolean{*key, true});
            } else if (value == "NO") {
                // Only "NO" removes the keychain item; "YES" for the same key is stored as true
                // like any other.
                if (*key == keychainRemovedKey) {
                    setup.defaults.emplace_back(RemoveKeychainItem{*key});
                } else {
                    setup.defaults.emplace_back(SetBoolean{*key, false});
                }
            } else {
                setup.defaults.emplace_back(SetString{*key, value});
            }
        } else if (const auto action = suffixAfter(name, actionPrefix)) {
            // Other names, and a login with another value, add nothing. When both are asked for,
            // login is queued first, because "login" sorts before "logout".
            if (*action == "login" && value == "EMAIL") setup.actions.push_back(Action::login);
            if (*action == "logout") setup.actions.push_back(Action::logout);
        }
    }
    const auto email = environment.find(accountEmailVariable);
    const auto password = environment.find(accountPasswordVariable);
    // One variable without the other leaves the account unset, but a variable set to empty text
    // counts as present.
    if (email != environment.end() && password != environment.end()) setup.account = Account{email->second, password->second};
    return setup;
}

bool UITestingSetup::applyDefaults(const std::vector<DefaultsStep>& steps, basekit::UserDefaults& defaults,
                                   basekit::SafetyStorage& keychain) {
    for (const auto& step : steps) {
        if (const auto* boolean = std::get_if<SetBoolean>(&step)) {
            defaults.setBoolean(boolean->value, boolean->key);
        } else if (const auto* text = std::get_if<SetString>(&step)) {
            defaults.setString(text->value, text->key);
        } else if (const auto* removal = std::get_if<RemoveKeychainItem>(&step)) {
            // Any exception from the removal becomes the false answer; steps already applied are
            // not rolled back.
            try {
                keychain.remove(removal->key);
            } catch (...) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace tessaloom
