#pragma once

#include "Unaflow/middleware/EffectStream.h"

namespace unaflow {

// A value that can present itself as an effect: `erasedEffect`, a member function or a data member
// giving an EffectStream. BaseMiddleware::execute runs that stream.
template <class E>
concept ErasableToEffect = requires(const E& value) {
    { value.erasedEffect() } -> std::convertible_to<EffectStream>;
} || requires(const E& value) {
    { value.erasedEffect } -> std::convertible_to<EffectStream>;
};

template <ErasableToEffect E>
EffectStream erasedEffectOf(const E& value) {
    if constexpr (requires { { value.erasedEffect() } -> std::convertible_to<EffectStream>; }) {
        return value.erasedEffect();
    } else {
        return value.erasedEffect;
    }
}

}  // namespace unaflow
