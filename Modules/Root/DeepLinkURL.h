#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

// Which plugin a link opens. Two shapes are understood:
//   - host "plugin" (exactly, case-sensitive): the last piece after "-" of the last path component,
//     "com.norlith.tessaloom://plugin/glitch-title-42" → 42;
//   - any other host with a path component "plugin" and a query item "plugin_name": the last piece
//     after "-" of that item's value, "https://example.com/x/plugin?plugin_name=glow-7" → 7.
// The piece must be an optional "+" and decimal digits within the signed 64-bit range; anything else
// (a letter, an empty piece, an overflow) opens nothing. A link whose authority is not well formed
// (RFC 3986: an unclosed or invalid "[...]" address, a port that is not digits, a character no host
// may hold) opens nothing either. Links come from outside: nothing here throws.
std::optional<Plugin::Id> pluginIdFromDeepLink(std::string_view url);

// "+" then one or more of 0-9 and nothing else, within int64; nothing otherwise.
std::optional<std::int64_t> strictDecimal(std::string_view text);

}  // namespace tessaloom
