#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace basekit {

// Small operations on collections and arrays. None of them fails: absent results are empty optionals.

// The number of steps from the start to `index` (a position or an iterator).
template <class Collection, std::integral Index>
std::ptrdiff_t distance(const Collection&, Index index) {
    return static_cast<std::ptrdiff_t>(index);
}
template <class Collection>
std::ptrdiff_t distance(const Collection& collection, typename Collection::const_iterator index) {
    return std::distance(std::cbegin(collection), index);
}

// `index` is the start index (true for the start index of an empty collection too).
template <class Collection, std::integral Index>
bool isFirstIndex(const Collection&, Index index) {
    return index == 0;
}
template <class Collection>
bool isFirstIndex(const Collection& collection, typename Collection::const_iterator index) {
    return index == std::cbegin(collection);
}

// `index` is one step before the end; an empty collection has no last index.
template <class Collection, std::integral Index>
bool isLastIndex(const Collection& collection, Index index) {
    const auto size = std::size(collection);
    return size != 0 && std::cmp_equal(index, size - 1);
}
template <class Collection>
bool isLastIndex(const Collection& collection, typename Collection::const_iterator index) {
    return !std::empty(collection) && index == std::prev(std::cend(collection));
}

namespace collection_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace collection_detail

// A sorted copy, by the value `key` reads from each element (a member pointer or any function),
// ascending or descending; equal elements keep their order. When `key` gives an optional, elements
// whose value is absent compare with nothing: they follow the others, in their original order.
template <class T, class Key>
std::vector<T> sorted(const std::vector<T>& array, Key key, bool ascending) {
    using Value = std::decay_t<std::invoke_result_t<Key&, const T&>>;
    std::vector<T> result = array;
    if constexpr (collection_detail::IsOptional<Value>::value) {
        const auto firstAbsent = std::stable_partition(result.begin(), result.end(), [&](const T& element) {
            return std::invoke(key, element).has_value();
        });
        std::stable_sort(result.begin(), firstAbsent, [&](const T& a, const T& b) {
            const auto left = std::invoke(key, a);
            const auto right = std::invoke(key, b);
            return ascending ? *left < *right : *right < *left;
        });
    } else {
        std::stable_sort(result.begin(), result.end(), [&](const T& a, const T& b) {
            return ascending ? std::invoke(key, a) < std::invoke(key, b) : std::invoke(key, b) < std::invoke(key, a);
        });
    }
    return result;
}

// Removes every element equal to `element` when there is one; appends `element` otherwise.
template <std::equality_comparable T>
void toggle(std::vector<T>& array, const T& element) {
    const auto removed = std::erase(array, element);
    if (removed == 0) array.push_back(element);
}

template <std::equality_comparable T>
std::vector<T> toggled(std::vector<T> array, const T& element) {
    toggle(array, element);
    return array;
}

// Removes the first element equal to `element` and returns it; nothing (and no change) when none is.
template <std::equality_comparable T>
std::optional<T> removeFirst(std::vector<T>& array, const T& element) {
    const auto found = std::find(array.begin(), array.end(), element);
    if (found == array.end()) return std::nullopt;
    T removed = std::move(*found);
    array.erase(found);
    return removed;
}

// The element at `position`; nothing when it is negative or not less than the count.
template <class T>
std::optional<T> safeIndex(const std::vector<T>& array, std::int64_t position) {
    if (position < 0 || !std::cmp_less(position, array.size())) return std::nullopt;
    return array[static_cast<std::size_t>(position)];
}

// A map from each element's key to the element; of elements sharing a key the last one wins.
template <class T, class Key>
auto toDictionary(const std::vector<T>& array, Key key) {
    using K = std::decay_t<std::invoke_result_t<Key&, const T&>>;
    std::unordered_map<K, T> dictionary;
    for (const auto& element : array) dictionary.insert_or_assign(std::invoke(key, element), element);
    return dictionary;
}

// The identifier of an identifiable element: its `id`, or a text itself.
template <class T>
decltype(auto) identifierOf(const T& element) {
    if constexpr (requires { element.id; }) return (element.id);
    else return (element);
}

// The elements' identifiers, in order.
template <class T>
auto ids(const std::vector<T>& array) {
    using Id = std::decay_t<decltype(identifierOf(std::declval<const T&>()))>;
    std::vector<Id> result;
    result.reserve(array.size());
    for (const auto& element : array) result.push_back(identifierOf(element));
    return result;
}

// A copy in which `change` was applied to each element; the input is unchanged.
template <class T, class Change>
std::vector<T> mutate(const std::vector<T>& array, Change change) {
    std::vector<T> result = array;
    for (auto& element : result) std::invoke(change, element);
    return result;
}

// Booleans and integers: any non-zero integer is true; true is 1 and false 0.
template <std::integral T>
    requires(!std::same_as<T, bool>)
constexpr bool toBool(T integer) {
    return integer != 0;
}
constexpr int toInt(bool boolean) { return boolean ? 1 : 0; }
constexpr void toggle(bool& boolean) { boolean = !boolean; }

}  // namespace basekit
