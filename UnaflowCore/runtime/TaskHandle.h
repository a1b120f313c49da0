#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace unaflow {

class TaskPool;

// The handle of a task started with spawnTask(). Copies share the task. Dropping every handle does
// not cancel the task: it runs to its end, like a task nobody waits for.
//
// cancel() only asks: the body sees it through its std::stop_token (checkCancellation throws
// CancellationError) and decides when to stop. wait() blocks until the body has returned; call it
// from task threads or from tests, never from a serial-queue block.
class TaskHandle {
public:
    TaskHandle() = default;  // refers to no task: cancel() and wait() do nothing

    void cancel() const;
    bool isCancelled() const;

    // Throws std::logic_error when called from inside the task itself (it would wait for ever).
    void wait() const;
    bool isFinished() const;

    // What the body threw (a CancellationError included), once it has finished; null otherwise.
    std::exception_ptr error() const;

    bool isValid() const { return state_ != nullptr; }

    struct State {
        std::stop_source stop;
        mutable std::mutex mutex;
        std::condition_variable finishedChanged;
        bool finished = false;
        std::exception_ptr error;
        std::thread::id runner;
    };

private:
    friend class TaskPool;
    explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace unaflow
