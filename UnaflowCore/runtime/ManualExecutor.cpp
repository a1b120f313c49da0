/*
 * Holds ready blocks and delayed blocks under one mutex. Each step of a drain first moves due
 * blocks to the back of the ready queue, then runs the front block with the mutex released, so
 * that block can post more. The draining flag stays set meanwhile and turns away nested or
 * concurrent drains.
 */
#include "UnaflowCore/runtime/ManualExecutor.h"

#include <algorithm>

#include "UnaflowCore/errors/UncaughtError.h"

namespace unaflow {

ManualExecutor::ManualExecutor(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

void ManualExecutor::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(work));
}

void ManualExecutor::postAfter(Clock::duration delay, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (!clock_ || delay <= Clock::duration::zero()) {
        ready_.push_back(std::move(work));
        return;
    }
    delayed_.push_back({clock_->now() + delay, nextSequence_++, std::move(work)});
}

bool ManualExecutor::isCurrent() const {
    std::lock_guard lock(mutex_);
    return draining_ && drainingThread_ == std::this_thread::get_id();
}

void ManualExecutor::moveDueLocked() {
    // Also covers a null clock: postAfter() then puts nothing in delayed_, so clock_ is not
    // dereferenced below.
    if (delayed_.empty()) return;
    const auto now = clock_->now();
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](Delayed& entry) {
        if (entry.due > now) return false;
        due.push_back(std::move(entry));
        return true;
    });
    // The sequence breaks ties: blocks posted with due times 5, 3 and 5 run second, first and
    // third.
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (auto& entry : due) ready_.push_back(std::move(entry.work));
}

bool ManualExecutor::runOneLocked(std::unique_lock<std::mutex>& lock) {
    moveDueLocked();
    if (ready_.empty()) return false;
    auto work = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    try {
        work();
    } catch (...) {
        reportUncaughtError("main executor", std::current_exception());
    }
    // Destroys the block's captures before relocking, since their destructors may call back into
    // this executor.
    work = nullptr;
    lock.lock();
    return true;
}

std::size_t ManualExecutor::drain() {
    std::unique_lock lock(mutex_);
    if (draining_) return 0;
    draining_ = true;
    drainingThread_ = std::this_thread::get_id();
    std::size_t count = 0;
    while (runOneLocked(lock)) ++count;
    draining_ = false;
    return count;
}

bool ManualExecutor::runOne() {
    std::unique_lock lock(mutex_);
    if (draining_) return false;
    draining_ = true;
    drainingThread_ = std::this_thread::get_id();
    const bool ran = runOneLocked(lock);
    draining_ = false;
    return ran;
}

std::size_t ManualExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    // Due blocks not yet moved count as pending: 2 ready and 3 delayed, 1 of them not due, give 2
    // + (3 - 1) = 4.
    return ready_.size() + (delayed_.size() - notDueLocked());
}

std::size_t ManualExecutor::delayedCount() const {
    std::lock_guard lock(mutex_);
    return notDueLocked();
}

std::size_t ManualExecutor::notDueLocked() const {
    if (!clock_) return 0;
    const auto now = clock_->now();
    return static_cast<std::size_t>(
        std::count_if(delayed_.begin(), delayed_.end(), [&](const Delayed& entry) { return entry.due > now; }));
}

}  // namespace unaflow
