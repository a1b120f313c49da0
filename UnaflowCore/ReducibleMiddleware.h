#pragma once

#include "UnaflowCore/AnyAction.h"

namespace unaflow {

// A middleware that reacts to actions. Derive a Middleware<State> from this too; the store then
// hands it every reduced action (each member of a group on its own) with the state right after
// that action, in a block on the middleware's queue, in reduction order.
template <class State>
class ReducibleMiddleware {
public:
    virtual ~ReducibleMiddleware() = default;
    virtual void reduce(const AnyAction& action, const State& state) = 0;
};

}  // namespace unaflow
