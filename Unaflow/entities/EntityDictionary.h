#pragma once

#include <concepts>
#include <utility>
#include <vector>

#include "Unaflow/entities/Identifiable.h"
#include "Unaflow/entities/Mergeable.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace unaflow {

// Puts loaded entities into a dictionary keyed by their identifiers (std::unordered_map, std::map,
// tsl::ordered_map, or any of them inside CopyOnWrite).
//
// Replacing: each value is stored under its id, replacing what was there; merging() is never called.
// Merging, chosen whenever the values are Mergeable: a value with nothing stored under its id is
// stored as it is; otherwise the stored value takes it in twice, as the entity forms have always
// done: stored.merging(stored.merging(item)). For a rule where the newer copy's fields win this
// equals one merge; an entity whose rule is not idempotent must know it is applied this way.
// Values are handled in order, so of two with one id the later one is replaced in, or merged into
// the result of the earlier one.
template <class Map>
concept EntityDictionary = requires(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
    map.find(key) == map.end();
    map.insert_or_assign(key, std::move(value));
} && Identifiable<typename Map::mapped_type> &&
    std::convertible_to<IdentifierOf<typename Map::mapped_type>, typename Map::key_type>;

// The merging assignment: stores `value` under `key` when nothing is there, and otherwise the stored
// value's merging(value). It writes only; read entries with the map's own lookup.
template <EntityDictionary Map>
    requires Mergeable<typename Map::mapped_type>
void assignMerging(Map& dictionary, const typename Map::key_type& key, typename Map::mapped_type value) {
    const auto stored = dictionary.find(key);
    if (stored == dictionary.end()) {
        dictionary.insert_or_assign(key, std::move(value));
    } else {
        // Through insert_or_assign: tsl::ordered_map gives no assignable reference to its values.
        typename Map::mapped_type merged = stored->second.merging(value);
        dictionary.insert_or_assign(key, std::move(merged));
    }
}

template <EntityDictionary Map>
void insert(Map& dictionary, const typename Map::mapped_type& item) {
    using Value = typename Map::mapped_type;
    const auto& key = identifierOf(item);
    if constexpr (Mergeable<Value>) {
        const auto stored = dictionary.find(key);
        Value candidate = stored == dictionary.end() ? item : Value(stored->second.merging(item));
        assignMerging(dictionary, key, std::move(candidate));
    } else {
        dictionary.insert_or_assign(key, item);
    }
}

template <EntityDictionary Map>
void insert(Map& dictionary, const std::vector<typename Map::mapped_type>& items) {
    for (const auto& item : items) insert(dictionary, item);
}

template <EntityDictionary Map>
    requires Mergeable<typename Map::mapped_type>
void assignMerging(CopyOnWrite<Map>& dictionary, const typename Map::key_type& key, typename Map::mapped_type value) {
    assignMerging(dictionary.mutate(), key, std::move(value));
}

template <EntityDictionary Map>
void insert(CopyOnWrite<Map>& dictionary, const typename Map::mapped_type& item) {
    insert(dictionary.mutate(), item);
}

// An empty list leaves the dictionary's buffer shared.
template <EntityDictionary Map>
void insert(CopyOnWrite<Map>& dictionary, const std::vector<typename Map::mapped_type>& items) {
    if (!items.empty()) insert(dictionary.mutate(), items);
}

}  // namespace unaflow
