#pragma once

#include <memory>

#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/runtime/Timer.h"

namespace unaflow {

// The process's global concurrent queue, "unaflow.global": where ready-made effects and persisted
// values do work that belongs to no one queue (the location-access answers, debounced saves). It runs
// on globalPool(), a ThreadPool made on first use and never destroyed (like TaskPool::shared()), and
// its delays run on Timer::shared(). There is one global queue and no quality-of-service classes.
std::shared_ptr<DispatchQueue> globalQueue();

// The executor the global queue runs on; other queues that stand for global work (a file cache's
// writer queue) are made on it too, so a test that swaps it sees all of that work.
std::shared_ptr<Executor> globalPool();

// For the life of the object, globalQueue() is a new concurrent queue on `pool` with delays on
// `timer`, and globalPool() is `pool`: a test hands in a ManualExecutor and a timer on a ManualClock
// and runs the global work itself. Scopes nest; they are not meant to overlap from several threads.
class ScopedGlobalQueue {
public:
    ScopedGlobalQueue(std::shared_ptr<Executor> pool, std::shared_ptr<Timer> timer);
    ~ScopedGlobalQueue();
    ScopedGlobalQueue(const ScopedGlobalQueue&) = delete;
    ScopedGlobalQueue& operator=(const ScopedGlobalQueue&) = delete;

private:
    std::shared_ptr<Executor> previousPool_;
    std::shared_ptr<DispatchQueue> previousQueue_;
};

}  // namespace unaflow
