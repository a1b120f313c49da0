#pragma once

#include <string_view>

namespace basekit {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUTF8(std::string_view text);

}  // namespace basekit
