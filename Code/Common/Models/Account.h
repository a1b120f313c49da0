#pragma once

#include <cstdint>
#include <string>

#include "BaseKit/Decoder.h"
#include "Code/Common/Models/AuthProvider.h"

namespace tessaloom {

// One sign-in method of the user.
struct Account {
    struct Id {
        std::int64_t value = 0;
        friend bool operator==(const Id&, const Id&) = default;
        std::string description() const;
    };

    Id id;
    std::string email;
    AuthProvider provider = AuthProvider::email;
    bool current = false;

    // The placeholder account of the signed-out user: fixed, so every placeholder user has the same one.
    static Account makeFake();

    std::string description() const;
    friend bool operator==(const Account&, const Account&) = default;

    // {"id":{"value":n},"email":…,"provider":raw value,"current":bool}; every key required, and an
    // unknown provider fails the account.
    template <class BasicJson>
    friend void to_json(BasicJson& json, const Account& account) {
        json = BasicJson::object();
        json["id"] = BasicJson::object();
        json["id"]["value"] = account.id.value;
        json["email"] = account.email;
        json["provider"] = std::string(rawValue(account.provider));
        json["current"] = account.current;
    }
    static Account decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::Account::Id> {
    std::size_t operator()(const tessaloom::Account::Id& id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};
