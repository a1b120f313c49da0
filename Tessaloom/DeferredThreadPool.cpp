/*
 * Creates the pool under the mutex on the first post() and passes jobs on to it.
 */
#include "Tessaloom/DeferredThreadPool.h"

#include <utility>

namespace tessaloom {

void DeferredThreadPool::post(std::function<void()> work) {
    std::shared_ptr<unaflow::ThreadPool> pool;
    {
        const std::lock_guard lock(mutex_);
        if (!pool_) pool_ = std::make_shared<unaflow::ThreadPool>();
        pool = pool_;
    }
    // Outside the lock, so a job being queued holds up neither started() nor another post().
    pool->post(std::move(work));
}

bool DeferredThreadPool::started() const {
    const std::lock_guard lock(mutex_);
    return pool_ != nullptr;
}

}  // namespace tessaloom
