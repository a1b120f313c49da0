#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "tests/support/TrackedPool.h"

namespace unaflow {
class ManualExecutor;
class QtMainExecutor;
}  // namespace unaflow

// Waiting for a store's asynchronous work in widget tests. Middlewares take actions on the pool's
// queues and answer through the main queue a moment later; how many turns of the event loop that
// takes depends on how busy the machine is, so a test never counts turns: it waits until a condition
// holds (runEventsUntil) or, when there is nothing particular to wait for, until everything is quiet
// (settle).
namespace testsupport {

// The queues a wait turns and watches: the store's main queue (the application's, or a test's
// manual one) and, when the fixture uses one, its tracked pool. Qt's own event loop is always turned.
struct Queues {
    Queues() = default;
    Queues(const unaflow::QtMainExecutor* main, const TrackedPool* pool = nullptr) : qtMain(main), pool(pool) {}
    Queues(unaflow::ManualExecutor* main, const TrackedPool* pool = nullptr) : manualMain(main), pool(pool) {}
    template <class Main>
    Queues(const std::shared_ptr<Main>& main, const std::shared_ptr<TrackedPool>& pool = nullptr)
        : Queues(main.get(), pool.get()) {}

    const unaflow::QtMainExecutor* qtMain = nullptr;
    unaflow::ManualExecutor* manualMain = nullptr;
    const TrackedPool* pool = nullptr;
};

// Turns Qt's event loop and `queues` until they stay quiet for a few turns in a row: nothing ran on
// the main queue, no queued call reached the main thread, the pool (when given) had nothing to do,
// with short sleeps between quiet turns so other threads can post. Timers and animations do not
// count as activity: a spinner keeps its timer running for ever. Fails when the queues keep busy past
// `limit` (a safety net for a test whose work never ends, not a measurement: on a machine running
// several sanitized test programs per core, one turn that paints a large window can take a second).
::testing::AssertionResult settle(Queues queues = {}, std::chrono::milliseconds limit = std::chrono::seconds(20));

// For a picture of a screen: settles, lets fade-ins, spinners and opening alerts run for `animations`
// (they move with the clock, not with turns), then settles again for what their ends posted.
::testing::AssertionResult settleForPicture(Queues queues = {},
                                            std::chrono::milliseconds animations = std::chrono::milliseconds(300));

// Turns Qt's event loop and `queues` until `done` holds; fails after `limit` (a safety net for a
// broken test on a loaded machine, not a measurement).
::testing::AssertionResult runEventsUntil(const std::function<bool()>& done, Queues queues = {},
                                          std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace testsupport
