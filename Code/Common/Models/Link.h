#pragma once

#include <optional>
#include <string_view>

namespace tessaloom {

// A support page a screen can present; its address is a setting of the application.
enum class Link { contactUs, help };

std::string_view rawValue(Link link);
// Exact match, letter case included; none for anything else.
std::optional<Link> linkFromRawValue(std::string_view raw);
// The identity of a presented link is its raw value.
inline std::string_view id(Link link) { return rawValue(link); }

}  // namespace tessaloom
