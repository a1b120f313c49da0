#pragma once

#include <atomic>
#include <functional>

namespace unaflow {

// A block of work that can be cancelled before it starts. Cancelling never interrupts a block that
// is already running; it only keeps perform() from starting it. Safe to cancel from any thread.
class WorkItem {
public:
    explicit WorkItem(std::function<void()> work);

    WorkItem(const WorkItem&) = delete;
    WorkItem& operator=(const WorkItem&) = delete;

    void cancel();
    bool isCancelled() const;

    // Runs the block unless the item was cancelled. An exception from the block propagates to the
    // caller (a queue catches and logs it).
    void perform();

private:
    std::function<void()> work_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace unaflow
