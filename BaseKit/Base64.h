#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "BaseKit/Bytes.h"

namespace basekit {

// Standard base64 (RFC 4648 section 4): "A"-"Z", "a"-"z", "0"-"9", "+", "/", "=" padding, no line breaks.
std::string base64Encoded(std::span<const std::byte> bytes);
std::string base64Encoded(std::string_view text);

// Nothing unless the text is whole base64 groups with correct padding and no other characters
// (white space and line breaks included).
std::optional<Bytes> base64Decoded(std::string_view text);

}  // namespace basekit
