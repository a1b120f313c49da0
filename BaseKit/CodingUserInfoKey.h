#pragma once

#include <any>
#include <compare>
#include <map>
#include <string>

namespace basekit {

// A name in a decoder's user-information table.
struct CodingUserInfoKey {
    std::string rawValue;

    // The shared key under which a set of coding keys can be handed to a decoder.
    static const CodingUserInfoKey codingKeys;

    auto operator<=>(const CodingUserInfoKey&) const = default;
};

inline const CodingUserInfoKey CodingUserInfoKey::codingKeys{"codingKeys"};

// The name of the user-information entry that carries the payload member name.
inline constexpr const char* kUnwrapKey = "unwrap_key";

// A decoder's user-information table: any value under a name.
using UserInfo = std::map<CodingUserInfoKey, std::any>;

}  // namespace basekit
