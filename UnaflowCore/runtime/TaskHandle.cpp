/*
 * Cancellation goes out through the stop source without taking the mutex; the outcome comes back
 * in fields the worker sets under it.
 */
#include "UnaflowCore/runtime/TaskHandle.h"

#include <stdexcept>

namespace unaflow {

void TaskHandle::cancel() const {
    if (state_) state_->stop.request_stop();
}

bool TaskHandle::isCancelled() const { return state_ && state_->stop.stop_requested(); }

void TaskHandle::wait() const {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    // The worker clears runner when it sets finished, so a later task on that thread can wait for
    // this one.
    if (!state_->finished && state_->runner == std::this_thread::get_id()) {
        throw std::logic_error("a task cannot wait for itself");
    }
    state_->finishedChanged.wait(lock, [&] { return state_->finished; });
}

bool TaskHandle::isFinished() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

std::exception_ptr TaskHandle::error() const {
    if (!state_) return nullptr;
    std::lock_guard lock(state_->mutex);
    return state_->finished ? state_->error : nullptr;
}

}  // namespace unaflow
