/*
 * Keeps one queue of registrations per live store and runs its blocks in order on a pooled task.
 * Adding a block starts a draining task only when none is running; that task works until the queue
 * is empty, then wakes the waiters. Queues are found by store address in a process-wide list with
 * its own mutex, separate from the one guarding each queue.
 */
#include "Unaflow/middleware/MiddlewareRegistration.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/errors/UncaughtError.h"

namespace unaflow::detail {

struct RegistrationSequence::State {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> pending;  // under mutex
    bool running = false;                       // a task is draining `pending`; under mutex
    std::thread::id runner;                     // the thread of that task; under mutex
};

namespace {

struct Known {
    const void* store;
    std::weak_ptr<const void> owner;
    std::shared_ptr<RegistrationSequence> sequence;
};

std::mutex& knownMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Known>& known() {
    static std::vector<Known> sequences;
    return sequences;
}

void drain(const std::shared_ptr<RegistrationSequence::State>& state) {
    std::unique_lock lock(state->mutex);
    state->runner = std::this_thread::get_id();
    while (!state->pending.empty()) {
        auto registration = std::move(state->pending.front());
        state->pending.pop_front();
        // Unlocked while the block runs, so that it can enqueue more; this loop picks those up.
        lock.unlock();
        try {
            registration();
        } catch (...) {
            reportUncaughtError("middleware registration", std::current_exception());
        }
        registration = nullptr;  // what it held goes before the next one runs
        lock.lock();
    }
    // Cleared under the lock that saw the queue empty, so a later enqueue starts a new task.
    state->running = false;
    // The next run sets running before its task records its id; a stale id could make
    // waitUntilDone throw on the wrong thread.
    state->runner = std::thread::id();
    state->idle.notify_all();
}

}  // namespace

std::shared_ptr<RegistrationSequence> RegistrationSequence::of(const void* store, const std::weak_ptr<const void>& owner) {
    std::lock_guard lock(knownMutex());
    auto& sequences = known();
    // A store that is gone leaves its sequence behind; its address may be reused by a new store.
    std::erase_if(sequences, [](const Known& entry) { return entry.owner.expired(); });
    for (const Known& entry : sequences) {
        if (entry.store == store) return entry.sequence;
    }
    auto sequence = std::make_shared<RegistrationSequence>(std::make_shared<State>());
    if (!owner.expired()) sequences.push_back(Known{store, owner, sequence});
    return sequence;
}

void RegistrationSequence::enqueue(std::function<void()> registration) {
    bool startRunner = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->pending.push_back(std::move(registration));
        startRunner = !state_->running;
        // Set before the task exists, so that a concurrent enqueue does not start a second one.
        state_->running = true;
    }
    if (!startRunner) return;
    try {
        spawnTask([state = state_](std::stop_token) { drain(state); });
    } catch (...) {
        // With no task to drain it, the queue is emptied and waiters are released before the
        // caller gets the error.
        std::lock_guard lock(state_->mutex);
        state_->pending.clear();
        state_->running = false;
        state_->idle.notify_all();
        throw;
    }
}

void RegistrationSequence::waitUntilDone() {
    std::unique_lock lock(state_->mutex);
    if (state_->running && state_->runner == std::this_thread::get_id()) {
        throw std::logic_error("waitForSubscriptions called from inside a registration");
    }
    state_->idle.wait(lock, [this] { return !state_->running && state_->pending.empty(); });
}

}  // namespace unaflow::detail
