#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/runtime/ThreadPool.h"

namespace tessaloom {

// The application's thread pool, made by its first job rather than with the application: its
// threads (one per hardware thread) are not started while the first window is being built; the
// store posts its first work after the window shows. Otherwise it is the pool itself: the same jobs
// run on the same kind of workers, and going away it lets them finish as the pool does.
class DeferredThreadPool final : public unaflow::Executor {
public:
    DeferredThreadPool() = default;

    void post(std::function<void()> work) override;

    // Whether the pool and its threads exist yet.
    bool started() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<unaflow::ThreadPool> pool_;
};

}  // namespace tessaloom
