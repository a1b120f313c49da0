#include "UnaflowCore/runtime/ThreadPool.h"

#include <algorithm>

#include "UnaflowCore/errors/UncaughtError.h"

namespace unaflow {
namespace {

thread_local const void* currentPoolState = nullptr;

}  // namespace

std::size_t ThreadPool::defaultThreadCount() {
    return std::max<std::size_t>(4, std::thread::hardware_concurrency());
}

ThreadPool::ThreadPool(std::size_t threadCount, std::string name)
    : state_(std::make_shared<State>()), threadCount_(std::max<std::size_t>(1, threadCount)) {
    state_->name = std::move(name);
    workers_.reserve(threadCount_);
    for (std::size_t i = 0; i < threadCount_; ++i) {
        workers_.emplace_back([state = state_] { workerLoop(state); });
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (auto& worker : workers_) {
        // The last queue may be released by a block on this very pool; that worker cannot join
        // itself, so it is let go and finishes the remaining jobs through the shared state.
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach();
        } else {
            worker.join();
        }
    }
}

void ThreadPool::post(std::function<void()> work) {
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(work));
    }
    state_->wake.notify_one();
}

bool ThreadPool::isWorkerThread() const { return currentPoolState == state_.get(); }

void ThreadPool::workerLoop(const std::shared_ptr<State>& state) {
    currentPoolState = state.get();
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return !state->jobs.empty() || state->stopping; });
        if (state->jobs.empty()) return;  // stopping, and nothing left to run
        auto job = std::move(state->jobs.front());
        state->jobs.pop_front();
        lock.unlock();
        try {
            job();
        } catch (...) {
            reportUncaughtError("thread pool \"" + state->name + "\"", std::current_exception());
        }
        job = nullptr;  // release captures before taking the lock again
        lock.lock();
    }
}

}  // namespace unaflow
