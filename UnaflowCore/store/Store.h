#pragma once

#include <memory>

#include "UnaflowCore/store/ActionPriority.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/SourcePos.h"

namespace unaflow {

// The store as middlewares and effects hold it: read the current state, dispatch an action.
//
// dispatch() may be called from any thread and never throws. Outside a reduction it returns after
// the action (every member of a group, in order) was reduced into the state, so state() read
// afterwards shows it; from inside a reduction (a reducer or a field setter dispatching) it queues
// the action, which the outermost dispatch reduces after the current one.
template <class State>
class Store {
public:
    using StateType = State;

    virtual ~Store() = default;

    // The current state: an immutable snapshot that stays valid as long as it is held.
    virtual std::shared_ptr<const State> state() const = 0;

    void dispatch(AnyAction action, ActionPriority priority = ActionPriority::Default,
                  SourcePos position = SourceLocation::current()) {
        dispatchAction(std::move(action), priority, std::move(position));
    }

    virtual void dispatchAction(AnyAction action, ActionPriority priority, SourcePos position) = 0;

protected:
    Store() = default;
    Store(const Store&) = default;
    Store& operator=(const Store&) = default;
};

}  // namespace unaflow
