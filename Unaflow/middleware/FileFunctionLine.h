#pragma once

#include <concepts>
#include <string>

#include "UnaflowCore/store/SourcePos.h"

namespace unaflow {

// An effect that carries the source position of whoever made it, as the three members `fileName`,
// `functionName` and `lineNumber`. Every action of such an effect is dispatched with that position
// instead of the position of the call that started it (Effect and ConcurrencyBlockEffect do this).
template <class E>
concept FileFunctionLine = requires(const E& effect) {
    { effect.fileName } -> std::convertible_to<std::string>;
    { effect.functionName } -> std::convertible_to<std::string>;
    { effect.lineNumber } -> std::convertible_to<int>;
};

// The position every action of `effect` is dispatched with, chosen once when the effect starts: its
// own when it carries one, else `callPosition` (the position of the starting call).
template <class E>
SourcePos dispatchPosition(const E& effect, SourcePos callPosition) {
    if constexpr (FileFunctionLine<E>) {
        return SourcePos(effect.fileName, effect.functionName, static_cast<int>(effect.lineNumber));
    } else {
        (void)effect;
        return callPosition;
    }
}

}  // namespace unaflow
