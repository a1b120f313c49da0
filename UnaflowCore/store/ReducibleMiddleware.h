#pragma once

#include <typeindex>
#include <vector>

#include "UnaflowCore/store/AnyAction.h"

namespace unaflow {

// A middleware that reacts to actions. Derive a Middleware<State> from this too; the store then
// hands it every reduced action (each member of a group on its own) with the state right after
// that action, in a block on the middleware's queue, in reduction order.
//
// A middleware that reacts to a few action types only should list them in actionTypes() (with
// actionTypesOf<A, B, ...>()): the store then hands it only those, and the others cost it nothing,
// not even a wake-up of its queue. The list is asked once, when the middleware is attached; an
// empty list (the default) means every action.
template <class State>
class ReducibleMiddleware {
public:
    virtual ~ReducibleMiddleware() = default;
    virtual void reduce(const AnyAction& action, const State& state) = 0;
    virtual std::vector<std::type_index> actionTypes() const { return {}; }
};

// The exact types of actionTypes(): a DidLoadItems<Plugin> is not a DidLoadItems<Category>.
template <Action... As>
std::vector<std::type_index> actionTypesOf() {
    return {std::type_index(typeid(As))...};
}

}  // namespace unaflow
