/*
 * Pairs a block with an atomic flag that perform() checks once, before the call.
 */
#include "UnaflowCore/runtime/WorkItem.h"

namespace unaflow {

WorkItem::WorkItem(std::function<void()> work) : work_(std::move(work)) {}

void WorkItem::cancel() { cancelled_.store(true, std::memory_order_release); }

bool WorkItem::isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

void WorkItem::perform() {
    // Calling an empty std::function would throw std::bad_function_call.
    if (isCancelled() || !work_) return;
    work_();
}

}  // namespace unaflow
