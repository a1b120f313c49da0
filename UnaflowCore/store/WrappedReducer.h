#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/Reducing.h"

namespace unaflow {

// A value that stands in the state for a part it holds (a persisted value wrapping a form, say):
// `reducer()` gives the held part, and `setReducer(part)` takes a state part of any type, keeping it
// only when it is of the held type. Actions reach the held part through reduceWrapped().
template <class W>
concept WrappedReducer = requires(W& wrapper, const W& held) {
    requires Reducing<std::remove_cvref_t<decltype(held.reducer())>>;
    wrapper.setReducer(held.reducer());
};

// Reduces `action` into the part `wrapper` holds and hands the result back through setReducer(),
// changed or not, so the wrapper sees every reduction.
template <WrappedReducer W>
void reduceWrapped(W& wrapper, const AnyAction& action) {
    auto part = wrapper.reducer();
    reducePart(part, action);
    wrapper.setReducer(std::move(part));
}

}  // namespace unaflow
