#pragma once

#include <cstddef>
#include <functional>

namespace basekit {

// Feeds one field into a record's hash. A record hashes its fields in order:
//     std::size_t seed = 0; hashInto(seed, record.a); hashInto(seed, record.b); return seed;
// Fields wrapped in HashableNoop add nothing.
template <class T>
void hashInto(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace basekit
