#pragma once

#include <type_traits>
#include <utility>

#include "UnaflowCore/store/AnyHashable.h"

namespace unaflow {

// An entity that knows its identifier, as a data member `id` or a function `id()`. Entity
// dictionaries store each value under it and paginators keep it in place of the value.
template <class T>
concept Identifiable = requires(const T& value) { value.id(); } || requires(const T& value) { value.id; };

template <Identifiable T>
decltype(auto) identifierOf(const T& value) {
    if constexpr (requires { value.id(); }) {
        return value.id();
    } else {
        return (value.id);
    }
}

template <Identifiable T>
using IdentifierOf = std::remove_cvref_t<decltype(identifierOf(std::declval<const T&>()))>;

// An entity whose identifier can key a hash table.
template <class T>
concept HashablyIdentifiable = Identifiable<T> && Hashable<IdentifierOf<T>>;

}  // namespace unaflow
