#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/Executor.h"

namespace unaflow {

// A fixed set of worker threads that the dispatch queues are multiplexed on. The application makes
// one at start-up and hands it to every queue it creates; each test makes its own. Blocks posted here
// run in no particular order and possibly at the same time. Never block in them for long: blocking
// work belongs on the TaskPool.
//
// The pool lives as long as a queue refers to it. Destroying it lets the workers finish every block
// already posted (and those they post in turn), then joins them.
class ThreadPool final : public Executor {
public:
    // At least 4 threads, and one per hardware thread.
    static std::size_t defaultThreadCount();

    explicit ThreadPool(std::size_t threadCount = defaultThreadCount(), std::string name = "unaflow.pool");
    ~ThreadPool() override;

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // An exception escaping `work` is reported through reportUncaughtError and goes no further.
    void post(std::function<void()> work) override;

    std::size_t threadCount() const { return threadCount_; }
    const std::string& name() const { return state_->name; }

    // True on one of this pool's worker threads.
    bool isWorkerThread() const;

private:
    struct State {
        std::string name;
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
    };
    static void workerLoop(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::size_t threadCount_;
    std::vector<std::thread> workers_;
};

}  // namespace unaflow
