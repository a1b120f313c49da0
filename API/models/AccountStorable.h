#pragma once

#include <cstdint>
#include <string>

#include "BaseKit/Decoder.h"

namespace api {

// One sign-in method of the user, as the backend sends it. Every member is required: a missing key,
// a null or a value of another type fails the account.
struct AccountStorable {
    std::int64_t id = 0;
    std::string email;
    std::string provider;  // "email", "apple", "facebook", "google", or one this version does not know
    bool current = false;

    static AccountStorable decode(const basekit::Decoder& decoder);

    bool operator==(const AccountStorable&) const = default;
};

}  // namespace api
