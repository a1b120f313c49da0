#pragma once

#include <concepts>

#include "BaseKit/CodingUserInfoKey.h"

namespace basekit {

// A top-level decoder that carries a user-information table and decodes from one kind of input
// (JSONDecoder: bytes). The payload-decoding operations store the payload member name in the table
// under kUnwrapKey.
template <class D>
concept UnwrapDecoder = requires(D& decoder) {
    typename D::Input;
    { decoder.userInfo } -> std::convertible_to<UserInfo&>;
};

}  // namespace basekit
