#pragma once

#include <functional>

namespace tessaloom::detail {

// Removal work that nobody needs to wait for: what a cancelled unpacking had written, moved out of
// its way first. One thread of the process runs the jobs in order, so a cancel returns at once and
// the screens stay responsive however many entries the roll-back removes. Jobs must not throw (a
// throw is swallowed). The queue is finished before the process ends.
class BackgroundCleanUp {
public:
    static void post(std::function<void()> job);
    // Returns once every job posted so far has run (tests, benchmarks).
    static void waitUntilIdle();
};

}  // namespace tessaloom::detail
