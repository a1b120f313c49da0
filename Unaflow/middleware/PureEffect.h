#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "Unaflow/middleware/EffectStream.h"

namespace unaflow {

// A value that carries a stream: a publisher itself, or a record with `upstream`, either a member
// function (`EffectStream upstream() const`, the usual form of a feature's effect record, which
// builds its stream from its fields) or a data member (Effect, Effects::Delay, Effects::Filter). The
// effect is nothing but a wrapper around that stream: subscribing to the effect subscribes to it.
template <class E>
concept PureEffect = PublisherType<E> || requires(const E& effect) {
    { effect.upstream() } -> PublisherType;
} || requires(const E& effect) {
    { effect.upstream } -> PublisherType;
};

// The stream an effect carries.
template <PureEffect E>
auto upstreamOf(const E& effect) {
    if constexpr (PublisherType<E>) {
        return effect;
    } else if constexpr (requires { { effect.upstream() } -> PublisherType; }) {
        return effect.upstream();
    } else {
        return std::remove_cvref_t<decltype(effect.upstream)>(effect.upstream);
    }
}

template <PureEffect E>
using UpstreamOf = decltype(upstreamOf(std::declval<const E&>()));

// Turns any effect into an effect of actions: every value becomes the action `output` returns for it;
// a failure becomes the one action `failure` returns for it, after which the stream ends.
template <PureEffect E, class Output, class Failure>
    requires std::invocable<Output&, typename UpstreamOf<E>::Output> &&
             std::invocable<Failure&, typename UpstreamOf<E>::Failure>
EffectStream eraseToEffectable(const E& effect, Output output, Failure failure) {
    using Value = typename UpstreamOf<E>::Output;
    using Error = typename UpstreamOf<E>::Failure;
    return upstreamOf(effect)
        .map([output = std::move(output)](Value value) mutable -> AnyAction { return AnyAction(output(std::move(value))); })
        .catchError([failure = std::move(failure)](Error error) mutable -> AnyAction {
            return AnyAction(failure(std::move(error)));
        });
}

// The same for an effect that cannot fail: only its values need turning into actions.
template <PureEffect E, class Output>
    requires std::same_as<typename UpstreamOf<E>::Failure, Never> && std::invocable<Output&, typename UpstreamOf<E>::Output>
EffectStream eraseToEffectable(const E& effect, Output output) {
    using Value = typename UpstreamOf<E>::Output;
    return upstreamOf(effect).map(
        [output = std::move(output)](Value value) mutable -> AnyAction { return AnyAction(output(std::move(value))); });
}

}  // namespace unaflow
