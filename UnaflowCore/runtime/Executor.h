#pragma once

#include <functional>

namespace unaflow {

// Something that runs blocks of work somewhere: a dispatch queue, the main thread's event loop, or a
// manual loop in tests. `post` never runs the block inline and never blocks the caller; blocks posted
// from one thread to one serial executor run in the order they were posted. An exception escaping a
// block is reported through reportUncaughtError (UncaughtError.h), never rethrown on another thread.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void post(std::function<void()> work) = 0;
};

}  // namespace unaflow
