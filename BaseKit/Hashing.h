#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace basekit {

// The one hash combiner (boost's recipe, 64-bit constant): mixes `valueHash` into `seed`. Order
// matters, so (a, b) and (b, a) hash apart.
constexpr std::size_t hashCombine(std::size_t seed, std::size_t valueHash) noexcept {
    return seed ^ (valueHash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Feeds one field into a record's hash. A record hashes its fields in order:
//     std::size_t seed = 0; hashInto(seed, record.a); hashInto(seed, record.b); return seed;
// Fields wrapped in HashableNoop add nothing.
template <class T>
void hashInto(std::size_t& seed, const T& value) {
    seed = hashCombine(seed, std::hash<T>{}(value));
}

// An optional field: a presence marker first, so that an absent value never hashes like some present
// one, then the value when there is one.
template <class T>
void hashInto(std::size_t& seed, const std::optional<T>& value) {
    hashInto(seed, value.has_value());
    if (value) hashInto(seed, *value);
}

// A list field: its length first, then each element in order, so that ([a, b], []) and ([a], [b])
// hash apart.
template <class T>
void hashInto(std::size_t& seed, const std::vector<T>& values) {
    hashInto(seed, values.size());
    for (const T& value : values) hashInto(seed, value);
}

}  // namespace basekit
