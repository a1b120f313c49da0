/*
 * An atomic exchange on the shared state lets one cancel call run the hook. CancelSlot orders
 * attach against cancel with its mutex, so whichever comes second cancels the upstream.
 */
#include "UnaflowCore/runtime/Cancellable.h"

#include <utility>

namespace unaflow {

Cancellable::Cancellable(std::function<void()> onCancel) : state_(std::make_shared<State>()) {
    state_->onCancel = std::move(onCancel);
}

Cancellable::~Cancellable() { cancel(); }

Cancellable& Cancellable::operator=(Cancellable&& other) noexcept {
    if (this != &other) {
        // Moving the pointer alone would drop the old state without running its hook.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Cancellable::cancel() {
    // The local copy keeps the state alive if the hook destroys or reassigns this handle.
    const auto state = state_;
    if (!state || state->cancelled.exchange(true, std::memory_order_acq_rel)) return;
    // Only the thread that won the exchange gets here, so the function is read by one thread.
    auto onCancel = std::move(state->onCancel);
    if (onCancel) onCancel();
}

bool Cancellable::isCancelled() const { return state_ && state_->cancelled.load(std::memory_order_acquire); }

namespace detail {

void CancelSlot::attach(Cancellable upstream) {
    {
        std::lock_guard lock(mutex_);
        if (!isCancelled()) {
            upstream_ = std::move(upstream);
            return;
        }
    }
    upstream.cancel();
}

void CancelSlot::cancel() {
    Cancellable upstream;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_.exchange(true, std::memory_order_acq_rel)) return;
        upstream = std::move(upstream_);
    }
    // Runs after unlocking, since a hook that calls back into this slot would otherwise deadlock.
    upstream.cancel();
}

}  // namespace detail
}  // namespace unaflow
