#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Code/Common/UIKit/ImageResource.h"

namespace tessaloom {

// The sort order of a plugin list; the raw values are the backend's `sort_by` values.
enum class PluginSortedType { newest, oldest, aToZ, zToA };

inline constexpr std::array<PluginSortedType, 4> allPluginSortedTypes{PluginSortedType::newest, PluginSortedType::oldest,
                                                                      PluginSortedType::aToZ, PluginSortedType::zToA};

std::string_view rawValue(PluginSortedType type);
// Exact match, letter case included; none for anything else.
std::optional<PluginSortedType> pluginSortedTypeFromRawValue(std::string_view raw);
std::string_view titleKey(PluginSortedType type);

// The picker's row: the localised title, read on every call, and no icon.
std::string title(PluginSortedType type);
std::optional<ImageResource> image(PluginSortedType type);

}  // namespace tessaloom
