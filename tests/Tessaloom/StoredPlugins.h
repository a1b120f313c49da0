#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "BaseKit/SafetyStorage.h"
#include "Code/Common/Entities/AllPlugins.h"
#include "Code/Common/Entities/PluginDictionary.h"

namespace tessaloom::testing {

// Stores `count` plugins (identifiers 1…count) in `keychain` as AllPlugins keeps them, the first
// `installed` of them with one installed folder each, so that the next AppState restores them.
inline void storePlugins(basekit::SafetyStorage& keychain, std::size_t count, std::size_t installed) {
    PluginDictionary dictionary;
    auto& plugins = dictionary.plugins.mutate();
    plugins.reserve(count);
    for (std::size_t index = 1; index <= count; ++index) {
        Plugin plugin;
        plugin.id = Plugin::Id{static_cast<std::int64_t>(index)};
        plugin.name = "Plugin " + std::to_string(index);
        plugin.description = "A stored plugin of the start-up fixtures.";
        plugin.type = {PluginType::title};
        plugin.shortDescription = "Stored";
        plugin.triggerValue = "stored";
        if (index <= installed) {
            plugin.fileURLs = {"/home/user/Videos/Motion Templates.localized/Titles/Plugin " + std::to_string(index)};
        }
        plugins.emplace(plugin.id, std::move(plugin));
    }
    keychain.save(dictionary, AllPlugins::storageKey);
}

}  // namespace tessaloom::testing
