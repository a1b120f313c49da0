#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseKit/Decoder.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom {

// Every plugin the application knows, by identifier, as AllPlugins keeps it in the keychain. Copies
// share one buffer until written, so a state snapshot never copies thousands of plugins.
//
// JSON form: one array alternating each identifier's JSON ({"value": n}) and its plugin's JSON; both
// applications read it back. The plugins come least recently seen first (`recency`), then the
// entries this version could not read, exactly as they were stored.
//
// Entries are read one by one: an entry that does not read back (a kind a newer version knows, a
// field of the wrong type, a path with a control character, a key that is not its plugin's own
// identifier) is skipped in memory with one log line naming it, and kept as it is in `unreadable`,
// so writing the dictionary back never drops it. Only a document that is not an alternating array
// at all fails as a whole.
struct PluginDictionary {
    using Map = std::unordered_map<Plugin::Id, Plugin>;

    // One stored entry this version could not read: its key and value JSON as stored.
    struct UnreadableEntry {
        nlohmann::ordered_json key;
        nlohmann::ordered_json value;
        friend bool operator==(const UnreadableEntry&, const UnreadableEntry&) = default;
    };

    PluginDictionary() = default;
    PluginDictionary(unaflow::CopyOnWrite<Map> plugins, unaflow::CopyOnWrite<std::vector<Plugin::Id>> recency = {},
                     unaflow::CopyOnWrite<std::vector<UnreadableEntry>> unreadable = {})
        : plugins(std::move(plugins)), recency(std::move(recency)), unreadable(std::move(unreadable)) {}

    unaflow::CopyOnWrite<Map> plugins;
    // Identifiers, least recently seen first. Bookkeeping only: it may name plugins no longer held
    // (skipped) and miss some (they count as the least recent); it takes no part in equality.
    unaflow::CopyOnWrite<std::vector<Plugin::Id>> recency;
    unaflow::CopyOnWrite<std::vector<UnreadableEntry>> unreadable;

    friend bool operator==(const PluginDictionary& a, const PluginDictionary& b) {
        return a.plugins == b.plugins && a.unreadable == b.unreadable;
    }

    // The identifiers of the plugins held, least recently seen first, each once.
    std::vector<Plugin::Id> orderedIds() const;

    // The absolute paths an unreadable entry records as installed ("fileURLs", when it is a list of
    // texts); paths that are not absolute or hold a control character are left out.
    static std::vector<std::string> recordedFiles(const UnreadableEntry& entry);

    friend void to_json(nlohmann::ordered_json& json, const PluginDictionary& dictionary);
    static PluginDictionary decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom
