#include "Modules/Root/UserForm.h"

#include "BaseKit/JSONEncoder.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/RootFlow.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidUpdateItem.h"

namespace tessaloom {

void to_json(nlohmann::ordered_json& json, const UserWithoutToken& value) {
    to_json(json, value.user);
    json.erase("token");
}

UserWithoutToken UserWithoutToken::decode(const basekit::Decoder& decoder) {
    User user = decoder.decode<User>();
    user.token.reset();
    return UserWithoutToken{std::move(user)};
}

UserForm::UserForm()
    : storedKeychainUser(storageKey, User::signedOut(), nullptr),
      storedUser(storageKey, UserWithoutToken{User::signedOut()}, nullptr) {}

UserForm::UserForm(std::shared_ptr<basekit::SafetyStorage> keychain, std::shared_ptr<basekit::SafetyStorage> groupDefaults)
    : storedKeychainUser(storageKey, User::signedOut(), std::move(keychain)),
      // Filled below: its construction would read and write the group's copy back at once.
      storedUser(storageKey, UserWithoutToken{User::signedOut()}, nullptr) {
    using Status = basekit::StorableValue<User>::LoadStatus;
    if (storedKeychainUser.loadStatus() == Status::failed) {
        // Nothing is known of the signed-in user: signed out in memory, both storages left as they are,
        // and later writes (a sign-in, a sign-out) reach the group's copy as usual.
        keychainUnread_.wrappedValue = true;
        storedUser.storage.wrappedValue = std::move(groupDefaults);
        return;
    }
    storedUser = basekit::StorableValue<UserWithoutToken>(storageKey, UserWithoutToken{User::signedOut()},
                                                          std::move(groupDefaults));
    // The group's copy never holds the token; the keychain copy does.
    if (user().token != keychainUser().token) {
        storedUser.mutate([this](UserWithoutToken& copy) { copy.user.token = keychainUser().token; });
    }
}

bool UserForm::isSignedIn() const { return user().token && !user().token->empty(); }

void UserForm::writeKeychainUser(User newUser) {
    storedKeychainUser.setWrappedValue(std::move(newUser));
    keychainUnread_.wrappedValue = false;
}

void UserForm::save(User newUser) {
    if (newUser.token && newUser.token->empty()) {
        const auto& kept = keychainUser().token;
        newUser.token = kept && !kept->empty() ? kept : user().token;
    }
    writeKeychainUser(std::move(newUser));
    storedUser.setWrappedValue(UserWithoutToken{keychainUser()});
}

void UserForm::reduce(const unaflow::AnyAction& action) {
    if (const auto* loaded = action.as<unaflow::Actions::DidLoadItem<User>>()) {
        // The user loader reports under the root flow's identifier; a plain text never matches it.
        if (loaded->id && *loaded->id == unaflow::AnyHashable(RootFlow::id())) save(loaded->item);
    } else if (const auto* signedIn = action.as<Actions::SetUserSignedIn>()) {
        save(signedIn->user);
    } else if (action.as<Actions::SyncUserFromKeychain>()) {
        // An unread keychain holds only a stand-in default: copying it would sign out the stored user.
        if (!keychainUnread_.wrappedValue) storedUser.setWrappedValue(UserWithoutToken{keychainUser()});
    } else if (action.as<Actions::Logout>()) {
        writeKeychainUser(User::signedOut());
        storedUser.setWrappedValue(UserWithoutToken{User::signedOut()});
    } else if (const auto* updated = action.as<Actions::UpdateUser>()) {
        save(updated->user);
    } else if (const auto* updatedItem = action.as<unaflow::Actions::DidUpdateItem<User>>()) {
        save(updatedItem->item);
    }
}

}  // namespace tessaloom
