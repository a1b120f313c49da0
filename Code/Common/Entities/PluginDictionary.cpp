#include "Code/Common/Entities/PluginDictionary.h"

#include "BaseKit/AlternatingArray.h"

namespace tessaloom {

void to_json(nlohmann::ordered_json& json, const PluginDictionary& dictionary) {
    json = basekit::alternatingArray(*dictionary.plugins);
}

PluginDictionary PluginDictionary::decode(const basekit::Decoder& decoder) {
    PluginDictionary::Map map;
    std::size_t index = 0;
    basekit::forEachAlternatingPair(decoder.value(), [&](const nlohmann::ordered_json& key, const nlohmann::ordered_json& value) {
        const auto id = decoder.member(key, std::to_string(index)).decode<Plugin::Id>();
        auto plugin = decoder.member(value, std::to_string(index + 1)).decode<Plugin>();
        if (!(plugin.id == id)) throw decoder.corrupted("A stored plugin is filed under another identifier.");
        map.insert_or_assign(id, std::move(plugin));
        index += 2;
    });
    return PluginDictionary{std::move(map)};
}

}  // namespace tessaloom
