/*
 * Runs posted jobs one at a time and in order on a single thread, started by the first post. One
 * mutex guards the queue, the counters and the stop flag; one condition variable wakes both the
 * worker and callers waiting for completion, hence notify_all throughout.
 */
#include "Code/Common/Installation/BackgroundCleanUp.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace tessaloom::detail {

namespace {

class CleanUpQueue {
public:
    ~CleanUpQueue() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void post(std::function<void()> job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            ++posted_;
            // Started under the lock, so two first posts cannot both start a thread.
            if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        }
        changed_.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        // Jobs posted later do not prolong the wait. Calling this from within a job would never
        // return, since that job counts as done only after it ends.
        const auto target = posted_;
        changed_.wait(lock, [&] { return done_ >= target; });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Stopping still runs what is queued: nothing a cancel left behind stays on disk.
            if (jobs_.empty()) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            // Released while the job runs, so other threads, or the job itself, can post
            // meanwhile.
            lock.unlock();
            try {
                // An exception leaving a thread's function would terminate the process.
                job();
            } catch (...) {
            }
            lock.lock();
            ++done_;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    unsigned long long posted_ = 0;
    unsigned long long done_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

CleanUpQueue& queue() {
    static CleanUpQueue instance;
    return instance;
}

}  // namespace

void BackgroundCleanUp::post(std::function<void()> job) { queue().post(std::move(job)); }

void BackgroundCleanUp::waitUntilIdle() { queue().waitUntilIdle(); }

}  // namespace tessaloom::detail
