#pragma once

#include <utility>

namespace basekit {

// A field that never makes two records unequal: any two EquatableNoop compare equal, whatever they
// hold. For members without an equality of their own (a store handle, a storage object). No hash.
template <class T>
struct EquatableNoop {
    T wrappedValue;

    EquatableNoop() = default;
    EquatableNoop(T value) : wrappedValue(std::move(value)) {}

    bool operator==(const EquatableNoop&) const { return true; }
};

}  // namespace basekit
