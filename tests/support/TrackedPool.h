#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "UnaflowCore/runtime/Executor.h"

namespace unaflow {
class ManualExecutor;
class ThreadPool;
}  // namespace unaflow

namespace testsupport {

// A pool for a test store's runtime that knows whether any of its blocks is still queued or running,
// so that a test waiting for the store's work (settle() in Settle.h, drainUntilQuiet below) need not
// guess whether a pool thread is about to answer.
class TrackedPool final : public unaflow::Executor {
public:
    explicit TrackedPool(std::size_t threadCount);
    ~TrackedPool() override;
    TrackedPool(const TrackedPool&) = delete;
    TrackedPool& operator=(const TrackedPool&) = delete;

    void post(std::function<void()> work) override;
    // True when no block posted here is waiting or running. A block counts as running until it has
    // returned, so whatever it posted (to the main queue, to another queue on this pool) is visible
    // by the time the pool reads idle.
    bool idle() const;

    struct Count;  // shared with the blocks on their way

private:
    std::shared_ptr<Count> count_;
    std::shared_ptr<unaflow::ThreadPool> pool_;
};

// For tests without an event loop: drains `main` until the pool is idle and a drain runs nothing, so
// every answer the middlewares sent through the main queue (and what those answers set off) has run.
// Fails when the work keeps going past `limit` (a safety net, not a measurement).
::testing::AssertionResult drainUntilQuiet(unaflow::ManualExecutor& main, const TrackedPool& pool,
                                           std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace testsupport
