#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "Unaflow/middleware/Effectable.h"

namespace unaflow::Effects {

// Lets through only the actions of type A for which `isIncluded` answers true; actions of other
// types are dropped too (with A = unaflow::AnyAction the predicate sees every action). The end passes
// on unchanged. Making it starts nothing: the wrapped effect is subscribed to once per subscription
// of this one.
template <class A>
    requires unaflow::Action<A> || std::same_as<A, unaflow::AnyAction>
struct Filter {
    unaflow::EffectStream upstream;

    template <unaflow::Effectable E>
    Filter(const E& effect, std::function<bool(const A&)> isIncluded)
        : upstream(unaflow::effectStreamOf(effect).filter(
              [isIncluded = std::move(isIncluded)](const unaflow::AnyAction& action) {
                  if constexpr (std::same_as<A, unaflow::AnyAction>) {
                      return isIncluded(action);
                  } else {
                      const A* typed = action.template as<A>();
                      return typed != nullptr && isIncluded(*typed);
                  }
              })) {}
};

}  // namespace unaflow::Effects

namespace unaflow {

// Wraps `effect` in Effects::Filter<A>; wrappers chain (see delay).
template <class A, Effectable E>
Effects::Filter<A> filterAction(const E& effect, std::function<bool(const A&)> isIncluded) {
    return Effects::Filter<A>(effect, std::move(isIncluded));
}

}  // namespace unaflow
