#pragma once

#include <functional>

#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/Executor.h"

namespace unaflow {

// The executor of the user-interface thread. The applications install the Qt one (it posts into the
// event loop); tests use ManualExecutor and run the posted blocks themselves. Blocks run one at a
// time in the order they were posted; a block posted from inside a block runs after the current one.
//
// An implementation always queues, even when post() is called on its own thread: never run the
// block inline as a shortcut. The store posts while it holds its lock, so a block run inline would
// run under that lock (and re-enter the store from inside a reduction).
class MainExecutor : public Executor {
public:
    // True on the thread that runs this executor's blocks, while it runs them or waits for more.
    virtual bool isCurrent() const = 0;

    // Posts `work` once `delay` has passed on the executor's clock.
    virtual void postAfter(Clock::duration delay, std::function<void()> work) = 0;
};

}  // namespace unaflow
