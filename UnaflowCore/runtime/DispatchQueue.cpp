#include "UnaflowCore/runtime/DispatchQueue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "UnaflowCore/runtime/Timer.h"
#include "UnaflowCore/errors/UncaughtError.h"
#include "UnaflowCore/runtime/WorkItem.h"

namespace unaflow {
namespace {

// A serial queue gives the pool thread back after this many blocks, so that one busy queue cannot
// keep a worker from the others.
constexpr std::size_t drainBatch = 32;

// A sync caller parked in a queue's list until its turn comes; it lives on the caller's stack and is
// touched only under the queue's mutex. `granted`: the blocks ahead of it are done and its own may
// run. `runAhead` (serial queues): it has been handed the right to run and must run the blocks
// ahead of it itself, because no worker is going to.
struct SyncWaiter {
    std::condition_variable turn;
    bool granted = false;
    bool runAhead = false;
};

// The queues whose blocks the current thread is inside, innermost first. A sync block keeps the
// frames of its caller, because the caller's queue cannot move until the sync returns.
struct Frame {
    const DispatchQueue::Impl* queue;
    const Frame* outer;
};
thread_local const Frame* currentFrame = nullptr;

class FrameScope {
public:
    FrameScope(const DispatchQueue::Impl* queue, const Frame* outer) : frame_{queue, outer}, saved_(currentFrame) {
        currentFrame = &frame_;
    }
    ~FrameScope() { currentFrame = saved_; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    Frame frame_;
    const Frame* saved_;
};

bool isInside(const DispatchQueue::Impl* queue) {
    for (auto frame = currentFrame; frame; frame = frame->outer) {
        if (frame->queue == queue) return true;
    }
    return false;
}

}  // namespace

struct DispatchQueue::Impl {
    struct Entry {
        std::function<void()> work;
        SyncWaiter* waiter = nullptr;
        bool barrier = false;
    };

    std::string label;
    std::string context;
    bool serial;
    std::shared_ptr<Executor> pool;
    std::shared_ptr<Timer> timer;

    std::mutex mutex;
    std::deque<Entry> items;
    // Serial queues. `owned`: a drain job is posted or someone is draining; it is true whenever
    // `items` is not empty. `running`: a thread (a drain job, or a sync caller) holds the right to run
    // the queue's blocks; it passes from hand to hand. `epoch` tells a posted drain job whether it is
    // still the one expected, or whether a sync caller has done its work meanwhile.
    bool owned = false;
    bool running = false;
    std::uint64_t epoch = 0;
    // Sync callers parked in `items`; lets a worker that hands the queue back skip looking for one.
    std::size_t parked = 0;
    // Concurrent: blocks running now, and whether the running one is a barrier.
    std::size_t active = 0;
    bool barrierActive = false;

    void run(const std::function<void()>& work) const noexcept {
        try {
            work();
        } catch (...) {
            reportUncaughtError(context, std::current_exception());
        }
    }

    // Concurrent queues: takes every entry that may start now, in order. Sync waiters among them
    // are woken in place; the others are returned for posting outside the lock.
    std::vector<Entry> takeStartableLocked() {
        std::vector<Entry> startable;
        while (!items.empty()) {
            Entry& front = items.front();
            if (front.barrier) {
                if (active > 0 || barrierActive) break;
                barrierActive = true;
            } else {
                if (barrierActive) break;
                ++active;
            }
            Entry entry = std::move(front);
            items.pop_front();
            if (entry.waiter) {
                entry.waiter->granted = true;
                entry.waiter->turn.notify_one();
            } else {
                startable.push_back(std::move(entry));
            }
        }
        return startable;
    }
};

namespace {

void drainSerial(const std::shared_ptr<DispatchQueue>& self, DispatchQueue::Impl& queue, std::uint64_t epoch);

// Called with the lock held, `owned` true and `running` false.
void postDrainLocked(std::shared_ptr<DispatchQueue> self, DispatchQueue::Impl& queue) {
    const auto epoch = ++queue.epoch;
    queue.pool->post([self = std::move(self), &queue, epoch] { drainSerial(self, queue, epoch); });
}

// Passes the right to run to the sync caller waiting at the front.
void grantFrontLocked(DispatchQueue::Impl& queue) {
    auto* waiter = queue.items.front().waiter;
    queue.items.pop_front();
    --queue.parked;
    waiter->granted = true;
    waiter->turn.notify_one();
}

SyncWaiter* firstParkedLocked(const DispatchQueue::Impl& queue) {
    if (queue.parked == 0) return nullptr;
    for (const auto& entry : queue.items) {
        if (entry.waiter) return entry.waiter;
    }
    return nullptr;
}

// Takes the blocks at the front, up to the first sync caller's place and at most `limit` of them.
// Blocks are taken a batch at a time, so the lock is not taken once per block.
std::vector<std::function<void()>> takeBatchLocked(DispatchQueue::Impl& queue, std::size_t limit) {
    std::vector<std::function<void()>> batch;
    while (batch.size() < limit && !queue.items.empty() && !queue.items.front().waiter) {
        batch.push_back(std::move(queue.items.front().work));
        queue.items.pop_front();
    }
    return batch;
}

void runBatch(DispatchQueue::Impl& queue, std::vector<std::function<void()>>& batch, const Frame* outer) {
    FrameScope scope(&queue, outer);
    for (auto& work : batch) {
        queue.run(work);
        work = nullptr;  // release what the block captured before the next one runs
    }
}

// Gives up the right to run: to the sync caller at the front; when blocks come first, to the first
// sync caller parked behind them, or else to a new drain job; or not at all when the queue is empty.
//
// A parked caller must not be left waiting for a drain job: it may be holding the very worker the
// job needs (a queue block that syncs onto this queue), and on a manual executor nobody may be about
// to drain. So it runs the blocks ahead of it itself, as it does when it finds no worker started.
// Hence the queue stops running (and a drain job is posted) only when no sync caller is parked.
//
// `self` is taken by reference: the caller's reference must outlive its lock, because the queue (and
// its mutex) may go with the last reference.
void releaseLocked(const std::shared_ptr<DispatchQueue>& self, DispatchQueue::Impl& queue) {
    if (queue.items.empty()) {
        queue.running = false;
        queue.owned = false;
    } else if (queue.items.front().waiter) {
        grantFrontLocked(queue);
    } else if (auto* waiter = firstParkedLocked(queue)) {
        waiter->runAhead = true;
        waiter->turn.notify_one();
    } else {
        queue.running = false;
        postDrainLocked(self, queue);
    }
}

// Called by a sync caller that holds the right to run: runs the blocks at the front on the calling
// thread, up to the first parked caller, and passes the right to run to that caller.
void runAheadLocked(DispatchQueue::Impl& queue, std::unique_lock<std::mutex>& lock) {
    while (!queue.items.front().waiter) {
        auto batch = takeBatchLocked(queue, queue.items.size());
        lock.unlock();
        runBatch(queue, batch, currentFrame);
        lock.lock();
    }
    grantFrontLocked(queue);
}

void drainSerial(const std::shared_ptr<DispatchQueue>& self, DispatchQueue::Impl& queue, std::uint64_t epoch) {
    std::unique_lock lock(queue.mutex);
    // A sync caller ran the blocks this job was posted for, or another thread is draining.
    if (epoch != queue.epoch || queue.running) return;
    queue.running = true;
    if (!queue.items.empty() && !queue.items.front().waiter) {
        auto batch = takeBatchLocked(queue, drainBatch);
        lock.unlock();
        runBatch(queue, batch, nullptr);
        lock.lock();
    }
    releaseLocked(self, queue);
}

void startConcurrent(const std::shared_ptr<DispatchQueue>& self, DispatchQueue::Impl& queue,
                     std::vector<DispatchQueue::Impl::Entry> entries);

void finishConcurrent(const std::shared_ptr<DispatchQueue>& self, DispatchQueue::Impl& queue, bool barrier) {
    std::vector<DispatchQueue::Impl::Entry> startable;
    {
        std::lock_guard lock(queue.mutex);
        if (barrier) {
            queue.barrierActive = false;
        } else {
            --queue.active;
        }
        startable = queue.takeStartableLocked();
    }
    startConcurrent(self, queue, std::move(startable));
}

void startConcurrent(const std::shared_ptr<DispatchQueue>& self, DispatchQueue::Impl& queue,
                     std::vector<DispatchQueue::Impl::Entry> entries) {
    for (auto& entry : entries) {
        queue.pool->post([self, &queue, work = std::move(entry.work), barrier = entry.barrier] {
            {
                FrameScope scope(&queue, nullptr);
                queue.run(work);
            }
            finishConcurrent(self, queue, barrier);
        });
    }
}

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label, std::shared_ptr<Executor> pool,
                                                     std::shared_ptr<Timer> timer) {
    if (!pool) throw std::invalid_argument("DispatchQueue \"" + label + "\" needs an executor to run on");
    auto impl = std::make_unique<Impl>();
    impl->context = "queue \"" + label + "\"";
    impl->label = std::move(label);
    impl->serial = true;
    impl->pool = std::move(pool);
    impl->timer = timer ? std::move(timer) : Timer::shared();
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(std::move(impl)));
}

std::shared_ptr<DispatchQueue> DispatchQueue::concurrent(std::string label, std::shared_ptr<Executor> pool,
                                                         std::shared_ptr<Timer> timer) {
    auto queue = serial(std::move(label), std::move(pool), std::move(timer));
    queue->impl_->serial = false;
    return queue;
}

DispatchQueue::DispatchQueue(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DispatchQueue::~DispatchQueue() = default;

const std::string& DispatchQueue::label() const { return impl_->label; }

bool DispatchQueue::isSerial() const { return impl_->serial; }

bool DispatchQueue::isCurrent() const { return isInside(impl_.get()); }

void DispatchQueue::post(std::function<void()> work) { async(std::move(work)); }

void DispatchQueue::async(std::function<void()> work) {
    Impl& queue = *impl_;
    if (queue.serial) {
        std::uint64_t epoch = 0;
        {
            std::lock_guard lock(queue.mutex);
            queue.items.push_back({std::move(work), nullptr, false});
            if (std::exchange(queue.owned, true)) return;
            epoch = ++queue.epoch;
        }
        queue.pool->post([self = shared_from_this(), &queue, epoch] { drainSerial(self, queue, epoch); });
        return;
    }
    std::vector<Impl::Entry> startable;
    {
        std::lock_guard lock(queue.mutex);
        queue.items.push_back({std::move(work), nullptr, false});
        startable = queue.takeStartableLocked();
    }
    startConcurrent(shared_from_this(), queue, std::move(startable));
}

void DispatchQueue::async(std::shared_ptr<WorkItem> item) {
    if (!item) return;
    async([item = std::move(item)] { item->perform(); });
}

void DispatchQueue::asyncBarrier(std::function<void()> work) {
    Impl& queue = *impl_;
    if (queue.serial) {
        async(std::move(work));
        return;
    }
    std::vector<Impl::Entry> startable;
    {
        std::lock_guard lock(queue.mutex);
        queue.items.push_back({std::move(work), nullptr, true});
        startable = queue.takeStartableLocked();
    }
    startConcurrent(shared_from_this(), queue, std::move(startable));
}

bool DispatchQueue::asyncWithoutWake(std::function<void()> work) {
    Impl& queue = *impl_;
    if (!queue.serial) {
        async(std::move(work));
        return false;
    }
    std::lock_guard lock(queue.mutex);
    queue.items.push_back({std::move(work), nullptr, false});
    return !std::exchange(queue.owned, true);
}

void DispatchQueue::wake() {
    Impl& queue = *impl_;
    if (!queue.serial) return;
    auto self = shared_from_this();
    std::lock_guard lock(queue.mutex);
    // Running: the one draining takes the new blocks. Not owned: a sync caller ran them already.
    if (!queue.owned || queue.running || queue.items.empty() || queue.items.front().waiter) return;
    postDrainLocked(std::move(self), queue);
}

std::shared_ptr<WorkItem> DispatchQueue::asyncAfter(Clock::time_point deadline, std::function<void()> work) {
    auto item = std::make_shared<WorkItem>(std::move(work));
    asyncAfter(deadline, item);
    return item;
}

std::shared_ptr<WorkItem> DispatchQueue::asyncAfter(Clock::duration delay, std::function<void()> work) {
    return asyncAfter(now() + delay, std::move(work));
}

void DispatchQueue::asyncAfter(Clock::time_point deadline, std::shared_ptr<WorkItem> item) {
    if (!item) return;
    impl_->timer->schedule(deadline, [weakQueue = weak_from_this(), item = std::move(item)]() mutable {
        if (item->isCancelled()) return;
        if (auto queue = weakQueue.lock()) queue->async(std::move(item));
    });
}

Clock::time_point DispatchQueue::now() const { return impl_->timer->clock()->now(); }

const std::shared_ptr<Timer>& DispatchQueue::timer() const { return impl_->timer; }

void DispatchQueue::runSync(const std::function<void()>& block, bool barrier) {
    Impl& queue = *impl_;
    if (isInside(&queue)) {
        throw std::logic_error("sync on queue \"" + queue.label +
                               "\" from inside one of its own blocks would deadlock");
    }
    auto self = shared_from_this();
    if (queue.serial) {
        std::unique_lock lock(queue.mutex);
        if (!queue.owned) {
            queue.owned = true;  // idle: nothing submitted earlier is waiting
            queue.running = true;
        } else {
            SyncWaiter waiter;
            queue.items.push_back({{}, &waiter, false});
            ++queue.parked;
            if (!queue.running) {
                // A drain job is posted but has not started (the pool may be busy, or be a manual
                // executor nobody drains right now): run the earlier blocks here instead of waiting
                // for a worker. The posted job will find it has nothing left to do.
                queue.running = true;
                ++queue.epoch;
                waiter.runAhead = true;
            }
            for (;;) {
                waiter.turn.wait(lock, [&] { return waiter.granted || waiter.runAhead; });
                if (waiter.granted) break;
                waiter.runAhead = false;
                runAheadLocked(queue, lock);  // grants this caller, or an earlier one that goes first
            }
        }
    } else {
        SyncWaiter waiter;
        std::vector<Impl::Entry> startable;
        {
            std::lock_guard lock(queue.mutex);
            queue.items.push_back({{}, &waiter, barrier});
            startable = queue.takeStartableLocked();
        }
        startConcurrent(self, queue, std::move(startable));
        std::unique_lock lock(queue.mutex);
        waiter.turn.wait(lock, [&] { return waiter.granted; });
    }

    // Whatever `block` does, the queue is handed back.
    struct Release {
        const std::shared_ptr<DispatchQueue>& self;
        Impl& queue;
        bool barrier;
        ~Release() {
            if (!queue.serial) {
                finishConcurrent(self, queue, barrier);
                return;
            }
            std::lock_guard lock(queue.mutex);
            releaseLocked(self, queue);
        }
    } release{self, queue, barrier};

    FrameScope scope(&queue, currentFrame);
    block();
}

}  // namespace unaflow
