#pragma once

#include <concepts>
#include <stop_token>

#include "Unaflow/entities/Identifiable.h"
#include "UnaflowCore/store/AnyAction.h"

namespace unaflow {

// A task effect: blocking work that BaseConcurrencyMiddleware runs on the task pool. It has an
// identifier `id` (whom its failure is addressed to) and `perform(stop)`, which blocks, returns one
// action (AnyAction or an action type) and may throw; it should check `stop` between its steps
// (checkCancellation throws CancellationError once the effect is cancelled).
template <class E>
concept ConcurrencyEffect = HashablyIdentifiable<E> && requires(E& effect, std::stop_token stop) {
    { effect.perform(stop) } -> std::convertible_to<AnyAction>;
};

}  // namespace unaflow
