#pragma once

#include <concepts>

#include "UnaflowCore/AnyAction.h"
#include "UnaflowCore/FieldUpdate.h"

namespace unaflow {

// A type that reduces actions: `void reduce(const AnyAction&)` changes the value in place.
template <class S>
concept HasReducer = requires(S& state, const AnyAction& action) { state.reduce(action); };

// A state part: a plain value with an initial value (its default constructor) and equality. It
// reduces every dispatched action with its reduce(); a part without one keeps its value (the default
// reducer). Reducers are called under the store's lock: keep them quick, hand slow I/O to a writer.
template <class S>
concept Reducing = std::default_initializable<S> && std::copy_constructible<S> && std::equality_comparable<S>;

// A form holds what a screen shows and edits; a flow says where the screen is in its work. Both are
// state parts and ask nothing more; the names document intent. A form reduces its nested parts (its
// paginator, say) with reducePart before its own cases, so its own cases see them updated.
template <class S>
concept Form = Reducing<S>;
template <class S>
concept Flow = Reducing<S>;

// The root state of a store. It lists its parts once, in declaration order:
//
//     template <class Visitor> void forEachPart(Visitor&& visit) { visit(signInForm); visit(signInFlow); ... }
//
// and the store reduces each listed part (reducePart). A root state without forEachPart is reduced
// as one part.
template <class S>
concept HasParts = requires(S& state) { state.forEachPart([](auto&) {}); };

template <class S>
concept AppReducer = Reducing<S>;

// Reduces one action into one part: a field update addressed to the part's type is applied through
// its path's setter and the part's reducer is not called; any other action goes to the part's
// reducer, if it has one.
template <class P>
void reducePart(P& part, const AnyAction& action) {
    if (const FieldUpdate* update = action.fieldUpdate()) {
        if (const auto* addressed = dynamic_cast<const FieldUpdateBase<P>*>(update)) {
            addressed->apply(part);
            return;
        }
    }
    if constexpr (HasReducer<P>) part.reduce(action);
}

// Reduces one action into a whole root state, part by part in the order forEachPart lists them.
template <class S>
void reduceState(S& state, const AnyAction& action) {
    if constexpr (HasParts<S>) {
        state.forEachPart([&action](auto& part) { reducePart(part, action); });
    } else {
        reducePart(state, action);
    }
}

}  // namespace unaflow
