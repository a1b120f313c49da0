#pragma once

#include <concepts>
#include <type_traits>

#include "Unaflow/middleware/PureEffect.h"

namespace unaflow {

// An effect a middleware can run: its stream carries actions (AnyAction, or one action type) and
// cannot fail. Wrap it with Effects::Filter / Effects::Delay (filterAction, delay) and run it with
// BaseMiddleware::execute.
template <class E>
concept Effectable = PureEffect<E> && std::same_as<typename UpstreamOf<E>::Failure, Never> &&
                     (std::same_as<typename UpstreamOf<E>::Output, AnyAction> || Action<typename UpstreamOf<E>::Output>);

// The effect's stream with every action type-erased.
template <Effectable E>
EffectStream effectStreamOf(const E& effect) {
    using Value = typename UpstreamOf<E>::Output;
    if constexpr (std::same_as<Value, AnyAction>) {
        return upstreamOf(effect);
    } else {
        return upstreamOf(effect).map([](Value action) -> AnyAction { return AnyAction(std::move(action)); });
    }
}

}  // namespace unaflow
