#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "UnaflowCore/runtime/TaskHandle.h"

namespace unaflow {

// The threads that blocking work runs on: transfers, decoding, transcription. It is separate from the
// dispatch queues' ThreadPool, so that a blocking task never holds up a queue. The pool grows a thread
// whenever a task would otherwise wait, and keeps at most `maxIdleThreads` idle ones for later tasks.
//
// A task body takes a std::stop_token and may throw. A CancellationError ends it quietly; any other
// exception is kept in the handle (TaskHandle::error) and reported through reportUncaughtError, since
// task bodies are expected to turn their failures into actions themselves.
//
// Destroying the pool asks every task to stop and waits for all of them, so a body must check its
// token between steps.
class TaskPool {
public:
    explicit TaskPool(std::size_t maxIdleThreads = 4, std::string name = "unaflow.tasks");
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    TaskHandle spawn(std::function<void(std::stop_token)> body);

    // Blocks until no task of this pool is running or waiting to start, tasks spawned meanwhile
    // included. With cancellation first (each owner cancels its own tasks), this is how an orderly
    // quit or a test knows that every task has ended. Throws std::logic_error from one of this pool's
    // tasks (it would wait for itself); never call it from a serial-queue block that a task may sync
    // onto.
    void waitForAll() const;

    // Asks every task to stop and waits, at most `limit`, until each of the pool's threads has ended
    // entirely, its thread-local data released; true when all have. For the end of a process: a
    // thread still ending while the process exits races the libraries its tasks used (OpenSSL frees
    // its per-thread state when a thread ends, and tears itself down at exit). Tasks spawned after it
    // start with their stop already requested. Never from one of this pool's tasks.
    bool shutDown(std::chrono::milliseconds limit);

    // Threads alive now, busy or idle.
    std::size_t threadCount() const;

    // The pool that spawnTask() without a pool uses; it lives until the process ends.
    static TaskPool& shared();

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Starts `body` on the shared task pool / on `pool`.
TaskHandle spawnTask(std::function<void(std::stop_token)> body);
TaskHandle spawnTask(TaskPool& pool, std::function<void(std::stop_token)> body);

}  // namespace unaflow
