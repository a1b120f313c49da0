#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace unaflow {

// The handle of a running subscription. cancel() stops it: the cancel hooks of the chain run on the
// cancelling thread before cancel() returns, the source is told to stop, and no value or completion
// is handed to the subscriber's handlers once cancel() has returned, except one whose delivery had
// already begun on another thread at that moment. cancel() may be called from any thread, any number
// of times; only the first call does anything. Destroying (or assigning over) a handle cancels it, so
// whoever keeps the handle keeps the subscription alive. A default-made handle cancels nothing.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> onCancel);
    ~Cancellable();

    Cancellable(Cancellable&& other) noexcept = default;
    Cancellable& operator=(Cancellable&& other) noexcept;
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;

    void cancel();
    bool isCancelled() const;

    // Gives up the handle without cancelling: the subscription runs until its stream ends.
    void release() { state_.reset(); }

private:
    struct State {
        std::atomic<bool> cancelled{false};
        std::function<void()> onCancel;
    };
    std::shared_ptr<State> state_;
};

namespace detail {

// Holds the upstream handle of a stage that learns it only after subscribing (or later still, in a
// block on another executor). A cancel that comes first is remembered and applied on attach.
class CancelSlot {
public:
    void attach(Cancellable upstream);
    void cancel();
    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    std::mutex mutex_;
    std::atomic<bool> cancelled_{false};
    Cancellable upstream_;
};

}  // namespace detail
}  // namespace unaflow
