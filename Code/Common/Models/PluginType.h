#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Code/Common/UIKit/LinearGradient.h"

namespace tessaloom {

// The three kinds of template; the catalog groups plugins and categories by them.
enum class PluginType { title, effect, transition };

inline constexpr std::array<PluginType, 3> allPluginTypes{PluginType::title, PluginType::effect, PluginType::transition};

std::string_view rawValue(PluginType type);
// Exact match, letter case included; none for anything else.
std::optional<PluginType> pluginTypeFromRawValue(std::string_view raw);
std::string_view localizationKey(PluginType type);
// Read from the localisation table on every call.
std::string localizedName(PluginType type);
// The backdrop of the kind's cards, from the leading to the trailing edge.
LinearGradient gradient(PluginType type);
std::string describe(PluginType type);

}  // namespace tessaloom
