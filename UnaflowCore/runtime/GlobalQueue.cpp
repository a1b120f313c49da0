#include "UnaflowCore/runtime/GlobalQueue.h"

#include <mutex>
#include <utility>

#include "UnaflowCore/runtime/ThreadPool.h"

namespace unaflow {

namespace {

struct Globals {
    std::mutex mutex;
    std::shared_ptr<Executor> pool;
    std::shared_ptr<DispatchQueue> queue;
};

// Never destroyed: blocks may still reach the global queue while static objects are torn down.
Globals& globals() {
    static auto* instance = new Globals;
    return *instance;
}

const char* const globalLabel = "unaflow.global";

void makeDefaultsLocked(Globals& state) {
    if (!state.pool) {
        // The shared_ptr owns nothing that is ever freed: the pool's workers must outlive every
        // static destructor that might still post to it.
        static auto* pool = new std::shared_ptr<Executor>(std::make_shared<ThreadPool>(ThreadPool::defaultThreadCount(), globalLabel));
        state.pool = *pool;
    }
    if (!state.queue) state.queue = DispatchQueue::concurrent(globalLabel, state.pool, Timer::shared());
}

}  // namespace

std::shared_ptr<DispatchQueue> globalQueue() {
    auto& state = globals();
    std::lock_guard lock(state.mutex);
    makeDefaultsLocked(state);
    return state.queue;
}

std::shared_ptr<Executor> globalPool() {
    auto& state = globals();
    std::lock_guard lock(state.mutex);
    makeDefaultsLocked(state);
    return state.pool;
}

ScopedGlobalQueue::ScopedGlobalQueue(std::shared_ptr<Executor> pool, std::shared_ptr<Timer> timer) {
    auto queue = DispatchQueue::concurrent(globalLabel, pool, std::move(timer));
    auto& state = globals();
    std::lock_guard lock(state.mutex);
    previousPool_ = std::exchange(state.pool, std::move(pool));
    previousQueue_ = std::exchange(state.queue, std::move(queue));
}

ScopedGlobalQueue::~ScopedGlobalQueue() {
    auto& state = globals();
    std::lock_guard lock(state.mutex);
    state.pool = std::move(previousPool_);
    state.queue = std::move(previousQueue_);
}

}  // namespace unaflow
