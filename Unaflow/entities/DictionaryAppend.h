#pragma once

#include <concepts>
#include <ranges>

#include "Unaflow/entities/Identifiable.h"

// append(dictionary, element, key): a dictionary (std::unordered_map, std::map, tsl::ordered_map, ...)
// whose values are ordered sets (tsl::ordered_set) keeps, per key, values in the order of their first
// insertion, each at most once. The entity forms index the identifiers of loaded entities by a
// grouping key with it (plugins by category, by plugin type).

namespace unaflow {

namespace detail {

template <class Map>
using SetElement = typename Map::mapped_type::value_type;

// An entity whose identifier is what the dictionary's sets hold.
template <class T, class Map>
concept IdentifiedBy = Identifiable<T> && std::same_as<IdentifierOf<T>, SetElement<Map>> &&
                       (!std::convertible_to<const T&, SetElement<Map>>);

}  // namespace detail

// Appends `element` to the set under `key` (made empty when absent); an element already there keeps
// its first position.
template <class Map>
void append(Map& dictionary, const detail::SetElement<Map>& element, const typename Map::key_type& key) {
    dictionary[key].insert(element);
}

// Appends each element, in list order. An empty list under an absent key stores an empty set.
template <class Map, std::ranges::input_range List>
    requires std::convertible_to<std::ranges::range_reference_t<const List&>, detail::SetElement<Map>>
void append(Map& dictionary, const List& elements, const typename Map::key_type& key) {
    auto& set = dictionary[key];
    for (auto&& element : elements) set.insert(element);
}

// Appends the entity's identifier.
template <class Map, detail::IdentifiedBy<Map> T>
void append(Map& dictionary, const T& element, const typename Map::key_type& key) {
    dictionary[key].insert(identifierOf(element));
}

// Appends the identifiers of the entities, in list order.
template <class Map, std::ranges::input_range List>
    requires detail::IdentifiedBy<std::ranges::range_value_t<List>, Map>
void append(Map& dictionary, const List& elements, const typename Map::key_type& key) {
    auto& set = dictionary[key];
    for (const auto& element : elements) set.insert(identifierOf(element));
}

}  // namespace unaflow
