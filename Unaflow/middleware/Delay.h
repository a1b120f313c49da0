#pragma once

#include <memory>
#include <utility>

#include "Unaflow/middleware/Effectable.h"
#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/DispatchQueue.h"

namespace unaflow::detail {

// A delay given in seconds as the clock's duration, rounded to the clock's tick. A negative or
// undefined delay (NaN) counts as none, and a delay beyond a billion seconds (about 31 years) as
// that much, so that no value can overflow the clock.
Clock::duration delayInterval(double seconds);

}  // namespace unaflow::detail

namespace unaflow::Effects {

// Hands every action of the wrapped effect, and its end, on `seconds` later (fractions count) in a
// block of its own on `queue`, in the order they were produced. The delay runs on the queue's clock.
// Making it starts nothing: the wrapped effect is subscribed to once per subscription of this one.
struct Delay {
    unaflow::EffectStream upstream;

    template <unaflow::Effectable E>
    Delay(const E& effect, double seconds, std::shared_ptr<unaflow::DispatchQueue> queue)
        : upstream(unaflow::effectStreamOf(effect).delay(unaflow::detail::delayInterval(seconds), std::move(queue))) {}
};

}  // namespace unaflow::Effects

namespace unaflow {

// Wraps `effect` in Effects::Delay; wrappers chain: delay(filterAction<Note>(effect, isWanted), 1.5, queue).
template <Effectable E>
Effects::Delay delay(const E& effect, double seconds, std::shared_ptr<DispatchQueue> queue) {
    return Effects::Delay(effect, seconds, std::move(queue));
}

}  // namespace unaflow
