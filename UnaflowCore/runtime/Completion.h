#pragma once

#include <optional>
#include <utility>

namespace unaflow {

// How a stream ends: finished, or failed with an E.
template <class E>
struct Completion {
    std::optional<E> failure;

    static Completion finished() { return Completion{}; }
    static Completion failed(E error) { return Completion{std::optional<E>(std::move(error))}; }
};

}  // namespace unaflow
