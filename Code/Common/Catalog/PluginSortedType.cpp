/*
 * Maps each plugin sort order to its raw value and to its localised title, and parses raw values
 * back by searching the listed orders.
 */
#include "Code/Common/Catalog/PluginSortedType.h"

#include "Code/Common/UIKit/Pickerable.h"
#include "Platform/Localizer.h"

namespace tessaloom {

// Stops the build here, not at some distant picker, if the type no longer meets the concept.
static_assert(Pickerable<PluginSortedType>);

std::string_view rawValue(PluginSortedType type) {
    switch (type) {
        case PluginSortedType::newest: return "newest";
        case PluginSortedType::oldest: return "oldest";
        case PluginSortedType::aToZ: return "from_a_to_z";
        // Leaves the switch for the final return, so every path returns a value.
        case PluginSortedType::zToA: break;
    }
    return "from_z_to_a";
}

std::optional<PluginSortedType> pluginSortedTypeFromRawValue(std::string_view raw) {
    for (const auto type : allPluginSortedTypes) {
        if (rawValue(type) == raw) return type;
    }
    return std::nullopt;
}

// Keys are spelled out because they do not follow the raw values: `aToZ` is "from_a_to_z" there
// but ends in "aToZ" here.
std::string_view titleKey(PluginSortedType type) {
    switch (type) {
        case PluginSortedType::newest: return "pluginFilter_newest";
        case PluginSortedType::oldest: return "pluginFilter_oldest";
        case PluginSortedType::aToZ: return "pluginFilter_aToZ";
        case PluginSortedType::zToA: break;
    }
    return "pluginFilter_zToA";
}

std::string title(PluginSortedType type) { return platform::Localizer::localized(titleKey(type)); }

std::optional<ImageResource> image(PluginSortedType) { return std::nullopt; }

}  // namespace tessaloom
