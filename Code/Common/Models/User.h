#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "API/models/UserStorable.h"
#include "BaseKit/Decoder.h"
#include "Code/Common/Models/Account.h"

namespace tessaloom {

// The person using the application, with the token that authorises every backend call. An empty or
// absent token means signed out. The description never shows the token.
struct User {
    struct Id {
        std::int64_t value = 0;
        friend bool operator==(const Id&, const Id&) = default;
        std::string description() const;
    };

    std::optional<std::string> token;
    Id id;
    std::string firstName;
    std::vector<Account> accounts;

    User() = default;
    User(std::optional<std::string> token, Id id, std::string firstName, std::vector<Account> accounts)
        : token(std::move(token)), id(id), firstName(std::move(firstName)), accounts(std::move(accounts)) {}
    // From the backend's record: the token is kept even when empty, the last name is dropped, and a
    // provider this version does not know (letter case counts) becomes `email`.
    explicit User(const api::UserStorable& storable);

    // The signed-out user: an empty token (present, not none), a random negative identifier drawn
    // anew on every call, no name and the one placeholder account.
    static User makeFake();
    static User signedOut() { return makeFake(); }

    // The first account marked current, in order.
    std::optional<Account> currentAccount() const;

    std::string description() const;
    friend bool operator==(const User&, const User&) = default;

    // "token" is left out when none; every other key is required when read.
    template <class BasicJson>
    friend void to_json(BasicJson& json, const User& user) {
        json = BasicJson::object();
        if (user.token) json["token"] = *user.token;
        json["id"] = BasicJson::object();
        json["id"]["value"] = user.id.value;
        json["firstName"] = user.firstName;
        json["accounts"] = BasicJson::array();
        for (const Account& account : user.accounts) {
            BasicJson element;
            to_json(element, account);
            json["accounts"].push_back(std::move(element));
        }
    }
    static User decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::User::Id> {
    std::size_t operator()(const tessaloom::User::Id& id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};
