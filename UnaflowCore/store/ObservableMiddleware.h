#pragma once

#include "UnaflowCore/store/Scope.h"

namespace unaflow {

// A middleware that reacts to state changes. Derive a Middleware<State> from this too; the store
// calls observe() with the new state, in a block on the middleware's queue, after every reduced
// action that changed the scope, and only then. scope() is asked once, when the middleware is
// attached.
template <class State>
class ObservableMiddleware {
public:
    virtual ~ObservableMiddleware() = default;
    virtual Scope<State> scope() const = 0;
    virtual void observe(const State& state) = 0;
};

}  // namespace unaflow
