#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "BaseKit/EquatableNoop.h"
#include "BaseKit/StorableValue.h"
#include "Code/Common/Models/User.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The signed-in user as the application group's defaults keep it: every field but the token, which
// lives only in the keychain. In memory it keeps the whole user, token included.
struct UserWithoutToken {
    User user;

    friend bool operator==(const UserWithoutToken&, const UserWithoutToken&) = default;

    friend void to_json(nlohmann::ordered_json& json, const UserWithoutToken& value);
    // The stored user with no token (none).
    static UserWithoutToken decode(const basekit::Decoder& decoder);
};

// Who is signed in. The user is kept twice under the key "user": in the keychain (`keychainUser`,
// token included) and in the application group's defaults that Tessaloom and Loomcut share (`user`,
// written without its token). `user` is the copy everybody reads; a non-empty token means signed in.
//
// At creation each copy is restored from its storage (nothing readable: a signed-out user, each
// with its own random identifier), and `user` takes the keychain copy's token. A keychain that
// cannot answer leaves both storages untouched: the user is signed out in memory, and the
// re-synchronisation from the keychain waits until the keychain copy has been written once.
struct UserForm {
    basekit::StorableValue<User> storedKeychainUser;
    basekit::StorableValue<UserWithoutToken> storedUser;

    static constexpr const char* storageKey = "user";

    // Both copies in memory only, signed out.
    UserForm();
    // A null `groupDefaults` keeps that copy in memory only (start-up refuses it before this).
    UserForm(std::shared_ptr<basekit::SafetyStorage> keychain, std::shared_ptr<basekit::SafetyStorage> groupDefaults);

    static UserForm initial() { return {}; }

    const User& keychainUser() const { return storedKeychainUser.wrappedValue(); }
    const User& user() const { return storedUser.wrappedValue().user; }
    // Whether `user` holds a non-empty token.
    bool isSignedIn() const;

    // Stores `user` in both copies, keychain first. A present but empty token (a backend answer
    // without one) is replaced by the keychain copy's token when that is non-empty, else by the token
    // of `user` as it is; an absent token stays absent.
    void save(User newUser);

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const UserForm&, const UserForm&) = default;

private:
    void writeKeychainUser(User newUser);

    // True while the keychain could not be read at creation and nothing was written to it since.
    basekit::EquatableNoop<bool> keychainUnread_{false};
};

}  // namespace tessaloom
