/*
 * Maps each kind of template to its raw text, localisation key, display name and card gradient,
 * and a raw text back to its kind. The reverse lookup compares against rawValue, so the two
 * directions cannot drift apart.
 */
#include "Code/Common/Models/PluginType.h"

#include "Platform/Localizer.h"

namespace tessaloom {

std::string_view rawValue(PluginType type) {
    switch (type) {
    case PluginType::title: return "title";
    case PluginType::effect: return "effect";
    case PluginType::transition: return "transition";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast. The switch has
    // no default, so compilers can warn about a kind left out.
    return "title";
}

std::optional<PluginType> pluginTypeFromRawValue(std::string_view raw) {
    // A kind missing from allPluginTypes is never recognised here, even if rawValue names it.
    for (const PluginType type : allPluginTypes) {
        if (rawValue(type) == raw) return type;
    }
    return std::nullopt;
}

std::string_view localizationKey(PluginType type) {
    switch (type) {
    case PluginType::title: return "sideBar_titles";
    case PluginType::effect: return "sideBar_effects";
    case PluginType::transition: return "sideBar_transactions";
    }
    return "sideBar_titles";
}

std::string localizedName(PluginType type) { return platform::Localizer::localized(localizationKey(type)); }

LinearGradient gradient(PluginType type) {
    switch (type) {
    case PluginType::title: return LinearGradient::titlesGradient();
    case PluginType::effect: return LinearGradient::effectsGradient();
    case PluginType::transition: return LinearGradient::transitionsGradient();
    }
    return LinearGradient::titlesGradient();
}

std::string describe(PluginType type) { return std::string(rawValue(type)); }

}  // namespace tessaloom
