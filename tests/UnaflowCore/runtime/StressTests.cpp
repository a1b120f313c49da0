#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/runtime/ThreadPool.h"

using unaflow::Cancellable;
using unaflow::DispatchQueue;
using StressInts = unaflow::Publisher<int, unaflow::Never>;

namespace {

struct Subscription {
    std::shared_ptr<DispatchQueue> queue;
    Cancellable handle;  // written once before the cancellers start
    std::atomic<int> ends{0};        // hook runs + completions: must end at exactly one
    std::atomic<int> lastValue{-1};
    std::atomic<bool> outOfOrder{false};
    std::atomic<bool> offQueue{false};
    bool cancelledOnQueue = false;   // touched only on `queue`
    bool valueAfterQueueCancel = false;
};

// Many queues on a small pool, each running publisher chains shaped like the middlewares' (subscribe
// on the queue, receive on the queue, cancel hook), while several threads cancel at the same time.
TEST(RuntimeStress, ManyQueuesWithConcurrentCancels) {
    constexpr int queueCount = 16;
    constexpr int perQueue = 25;
    constexpr int valuesPerStream = 20;
    constexpr int total = queueCount * perQueue;

    auto pool = std::make_shared<unaflow::ThreadPool>(4, "stress");
    auto producers = DispatchQueue::concurrent("Producers", pool);
    std::vector<std::shared_ptr<DispatchQueue>> queues;
    for (int q = 0; q < queueCount; ++q) queues.push_back(DispatchQueue::serial("Stress" + std::to_string(q), pool));

    std::latch ended(total);
    std::vector<std::unique_ptr<Subscription>> subscriptions;
    for (int i = 0; i < total; ++i) {
        auto s = std::make_unique<Subscription>();
        s->queue = queues[i % queueCount];
        subscriptions.push_back(std::move(s));
    }
    auto end = [&ended](Subscription& s) {
        if (s.ends.fetch_add(1) == 0) ended.count_down();
    };

    // Start every subscription from a block on its own queue, as a middleware does.
    for (auto& owned : subscriptions) {
        Subscription& s = *owned;
        auto source = StressInts::create([producers](auto sink) {
            producers->async([sink] {
                for (int v = 0; v < valuesPerStream; ++v) sink->receive(v);
                sink->receiveCompletion(std::nullopt);
            });
            return Cancellable();
        });
        s.queue->sync([&] {
            s.handle = source.subscribeOn(s.queue)
                           .receiveOn(s.queue)
                           .onCancel([&] { end(s); })
                           .sink(
                               [&](int v) {
                                   if (!s.queue->isCurrent()) s.offQueue = true;
                                   if (s.cancelledOnQueue) s.valueAfterQueueCancel = true;
                                   if (s.lastValue.exchange(v) != v - 1) s.outOfOrder = true;
                               },
                               [&](auto) { end(s); });
        });
    }

    // Four threads cancel overlapping halves at once; every fifth subscription is cancelled from a
    // block on its own queue instead, where nothing may be delivered after the cancel.
    std::vector<std::thread> cancellers;
    for (int t = 0; t < 4; ++t) {
        cancellers.emplace_back([&, t] {
            for (int k = 0; k < total; ++k) {
                const int i = (t % 2 == 0) ? k : total - 1 - k;
                Subscription& s = *subscriptions[i];
                if (i % 5 == 0) {
                    if (t == 0) {
                        s.queue->async([&s] {
                            s.cancelledOnQueue = true;
                            s.handle.cancel();
                        });
                    }
                } else if (i % 2 == 0) {
                    s.handle.cancel();
                }
            }
        });
    }
    for (auto& thread : cancellers) thread.join();
    ended.wait();
    for (auto& queue : queues) queue->sync([] {});

    int cancelled = 0;
    for (int i = 0; i < total; ++i) {
        Subscription& s = *subscriptions[i];
        EXPECT_EQ(s.ends.load(), 1) << "subscription " << i << " must end exactly once";
        EXPECT_FALSE(s.outOfOrder) << i;
        EXPECT_FALSE(s.offQueue) << i;
        EXPECT_FALSE(s.valueAfterQueueCancel) << i;
        if (s.lastValue != valuesPerStream - 1) ++cancelled;
        if (i % 2 == 1 && i % 5 != 0) {
            EXPECT_EQ(s.lastValue.load(), valuesPerStream - 1) << i;
        }
    }
    SCOPED_TRACE(cancelled);
    subscriptions.clear();  // handles go while queues may still hold dropped blocks
    queues.clear();
}

// Queues (and at last their pool) released by their own blocks on the pool's threads.
TEST(RuntimeStress, QueuesAndPoolReleasedFromTheirOwnBlocks) {
    constexpr int queueCount = 200;
    // Shared with the blocks: the last one may still be inside count_down() when wait() returns.
    auto ran = std::make_shared<std::latch>(queueCount);
    {
        auto pool = std::make_shared<unaflow::ThreadPool>(4, "released");
        for (int q = 0; q < queueCount; ++q) {
            auto queue = DispatchQueue::serial("Released" + std::to_string(q), pool);
            for (int i = 0; i < 3; ++i) queue->async([] {});
            queue->async([ran] { ran->count_down(); });
        }
    }  // only the drain jobs keep the queues, and the queues the pool
    ran->wait();
}

}  // namespace
