/*
 * Converts the plugins held in memory to one flat JSON array of key, value, key, value, and back.
 * Writing takes its order from orderedIds, which reconciles the recency list with the map, so
 * position in the array is what stores recency; decode rebuilds the list from those positions. A
 * pair that fails to read is set aside as raw JSON and written after the readable ones, so it
 * survives a read followed by a write.
 */
#include "Code/Common/Entities/PluginDictionary.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <new>
#include <unordered_set>

#include "BaseKit/AlternatingArray.h"
#include "BaseKit/JSONEncoder.h"

namespace tessaloom {

namespace {

// How an unreadable entry is named in the log: its identifier when that much reads, else its place.
std::string entryName(const nlohmann::ordered_json& key, std::size_t index) {
    // contains comes before operator[], which on a const object is undefined for a missing key.
    if (key.is_object() && key.contains("value") && key["value"].is_number_integer()) {
        return "the stored plugin " + std::to_string(key["value"].get<std::int64_t>());
    }
    // The index counts array elements, two to a pair: index 4 gives 4 / 2 + 1, the third entry.
    return "the stored plugin entry " + std::to_string(index / 2 + 1);
}

std::string failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const basekit::DecodingError& error) {
        return error.debugDescription();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, thus below 0x20,
// and refuse every non-ASCII path.
bool isRecordablePath(const std::string& path) {
    return !path.empty() && path.front() == '/' &&
           std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

// With plugins {1, 2, 3} and recency [3, 9, 1, 3], ranked becomes {3, 1}; 2 goes out first as
// unranked, then 3 and 1, while 9 and the second 3 are skipped. Several unranked identifiers
// follow the map's unspecified iteration order.
std::vector<Plugin::Id> PluginDictionary::orderedIds() const {
    std::vector<Plugin::Id> ordered;
    ordered.reserve(plugins->size());
    std::unordered_set<Plugin::Id> ranked;
    ranked.reserve(recency->size());
    for (const auto& id : *recency) {
        if (plugins->contains(id)) ranked.insert(id);
    }
    // Plugins the recency list misses count as the least recently seen.
    for (const auto& [id, plugin] : *plugins) {
        if (!ranked.contains(id)) ordered.push_back(id);
    }
    for (const auto& id : *recency) {
        // erase returns 1 only the first time, which keeps a repeated identifier from being listed
        // twice.
        if (ranked.erase(id) > 0) ordered.push_back(id);
    }
    return ordered;
}

std::vector<std::string> PluginDictionary::recordedFiles(const UnreadableEntry& entry) {
    std::vector<std::string> files;
    if (!entry.value.is_object()) return files;
    const auto list = entry.value.find("fileURLs");
    if (list == entry.value.end() || !list->is_array()) return files;
    for (const auto& path : *list) {
        if (path.is_string() && isRecordablePath(path.get<std::string>())) files.push_back(path.get<std::string>());
    }
    return files;
}

void to_json(nlohmann::ordered_json& json, const PluginDictionary& dictionary) {
    json = nlohmann::ordered_json::array();
    for (const auto& id : dictionary.orderedIds()) {
        json.push_back(basekit::JSONEncoder::jsonValue(id));
        json.push_back(basekit::JSONEncoder::jsonValue(dictionary.plugins->at(id)));
    }
    // Last, so that a version that reads them finds its own copy over one of ours with the same key.
    for (const auto& entry : *dictionary.unreadable) {
        json.push_back(entry.key);
        json.push_back(entry.value);
    }
}

PluginDictionary PluginDictionary::decode(const basekit::Decoder& decoder) {
    PluginDictionary::Map map;
    std::vector<Plugin::Id> recency;
    std::vector<UnreadableEntry> unreadable;
    std::size_t index = 0;
    basekit::forEachAlternatingPair(decoder.value(), [&](const nlohmann::ordered_json& key, const nlohmann::ordered_json& value) {
        try {
            const auto id = decoder.member(key, std::to_string(index)).decode<Plugin::Id>();
            auto plugin = decoder.member(value, std::to_string(index + 1)).decode<Plugin>();
            // Thrown inside the try on purpose: the handler below files the mismatched pair as
            // unreadable like any other failure.
            if (!(plugin.id == id)) throw decoder.corrupted("it is filed under another identifier");
            // Must be asked before the insertion. A repeated identifier keeps its first place in
            // the order, but the later plugin replaces the earlier one.
            if (!map.contains(id)) recency.push_back(id);
            map.insert_or_assign(id, std::move(plugin));
        } catch (const std::bad_alloc&) {
            // Running out of memory says nothing about the entry, so it fails the whole read
            // instead of marking the entry unreadable.
            throw;
        } catch (...) {
            std::cout << "[AllPlugins] " << entryName(key, index) << " could not be read and is kept as stored: "
                      << failureText(std::current_exception()) << std::endl;
            unreadable.push_back({key, value});
        }
        // Advances after a failed pair too, so later member names and log positions stay right.
        index += 2;
    });
    return PluginDictionary{std::move(map), std::move(recency), std::move(unreadable)};
}

}  // namespace tessaloom
