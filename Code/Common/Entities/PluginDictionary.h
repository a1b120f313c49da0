#pragma once

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom {

// Every plugin the application knows, by identifier, as AllPlugins keeps it in the keychain. Copies
// share one buffer until written, so a state snapshot never copies thousands of plugins.
//
// JSON form: one array alternating each identifier's JSON ({"value": n}) and its plugin's JSON, in
// the dictionary's iteration order; both applications read it back.
struct PluginDictionary {
    using Map = std::unordered_map<Plugin::Id, Plugin>;

    unaflow::CopyOnWrite<Map> plugins;

    friend bool operator==(const PluginDictionary&, const PluginDictionary&) = default;

    friend void to_json(nlohmann::ordered_json& json, const PluginDictionary& dictionary);
    // A key that does not match its plugin's own identifier fails the whole dictionary, as any
    // undecodable entry does.
    static PluginDictionary decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom
