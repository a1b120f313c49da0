#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "API/models/AccountStorable.h"
#include "BaseKit/Decoder.h"

namespace api {

// The signed-in user, as the backend sends it. Every member is read leniently: missing, null or of
// another type gives the default. `accounts` is all or nothing: one bad account empties the list.
// Only a value that is no JSON object fails to decode.
struct UserStorable {
    std::string token;  // the session token, sent later as "Authorization"
    std::int64_t id = 0;
    std::string firstName;
    std::string lastName;
    std::vector<AccountStorable> accounts;

    static UserStorable decode(const basekit::Decoder& decoder);

    bool operator==(const UserStorable&) const = default;
};

}  // namespace api
