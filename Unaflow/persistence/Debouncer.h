#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Unaflow/middleware/Delay.h"
#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/WorkItem.h"

namespace unaflow {

// Hands only the last value of a burst to its callbacks, once `interval` seconds have passed without
// a new value. Hold it in a std::shared_ptr: the scheduled delivery refers to it weakly, so a
// debouncer released before its interval is over delivers nothing.
//
// receive() stores the value with the time, cancels the delivery it scheduled before and schedules a
// new one on `queue` for now + interval. The delivery, on `queue`, calls the callbacks in the order
// they were added, one after the other, when the time since the last receive() is at least the
// interval. Both times are read from the queue's own clock (monotonic), so setting the wall clock
// never cancels a delivery, and an interval of 0 always delivers. The value is kept after delivery
// but not delivered again.
template <class V>
class Debouncer : public std::enable_shared_from_this<Debouncer<V>> {
public:
    Debouncer(std::shared_ptr<DispatchQueue> queue, double interval)
        : valueTimestamp_(queue->now()), interval_(interval), queue_(std::move(queue)),
          debounceWorkItem_(std::make_shared<WorkItem>([] {})) {}

    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void addCallback(std::function<void(const V&)> callback) {
        std::lock_guard lock(mutex_);
        callbacks_.push_back(std::move(callback));
    }

    void receive(V value) {
        auto item = std::make_shared<WorkItem>([weak = this->weak_from_this()] {
            if (auto self = weak.lock()) self->deliverIfDue();
        });
        Clock::time_point deadline;
        {
            std::lock_guard lock(mutex_);
            value_ = std::move(value);
            valueTimestamp_ = queue_->now();
            debounceWorkItem_->cancel();
            debounceWorkItem_ = item;
            deadline = valueTimestamp_ + detail::delayInterval(interval_);
        }
        queue_->asyncAfter(deadline, std::move(item));
    }

    double interval() const { return interval_; }
    const std::shared_ptr<DispatchQueue>& queue() const { return queue_; }

private:
    void deliverIfDue() {
        std::optional<V> value;
        std::vector<std::function<void(const V&)>> callbacks;
        {
            std::lock_guard lock(mutex_);
            if (queue_->now() - valueTimestamp_ < detail::delayInterval(interval_)) return;
            value = value_;
            callbacks = callbacks_;
        }
        if (!value) return;
        for (const auto& callback : callbacks) callback(*value);
    }

    std::mutex mutex_;
    std::optional<V> value_;
    Clock::time_point valueTimestamp_;
    const double interval_;
    const std::shared_ptr<DispatchQueue> queue_;
    std::vector<std::function<void(const V&)>> callbacks_;
    std::shared_ptr<WorkItem> debounceWorkItem_;
};

}  // namespace unaflow
