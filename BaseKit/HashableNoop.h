#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

#include "BaseKit/Hashing.h"

namespace basekit {

// A field that is compared but never hashed: equal when the held values are equal, while its hash
// is that of an empty input whatever it holds. Equal values still hash alike; a record holding one
// simply no longer spreads over hash buckets by this field.
template <std::equality_comparable T>
struct HashableNoop {
    T wrappedValue;

    HashableNoop() = default;
    HashableNoop(T value) : wrappedValue(std::move(value)) {}

    bool operator==(const HashableNoop& other) const { return wrappedValue == other.wrappedValue; }
};

template <class T>
void hashInto(std::size_t&, const HashableNoop<T>&) {}

}  // namespace basekit

template <class T>
struct std::hash<basekit::HashableNoop<T>> {
    std::size_t operator()(const basekit::HashableNoop<T>&) const noexcept { return 0; }
};
