// What the store's hand-offs cost: one async hop on a serial queue, a sync behind a backlog, and a
// publisher chain shaped like an effect's, delivering a million values.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <future>
#include <memory>

#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/runtime/ThreadPool.h"

namespace {

using unaflow::DispatchQueue;
using unaflow::ThreadPool;

// Posting cost: every iteration submits one block to a serial queue; the queue drains on the pool.
void asyncPost(benchmark::State& state) {
    auto pool = std::make_shared<ThreadPool>(4);
    auto queue = DispatchQueue::serial("Bench", pool);
    std::int64_t counter = 0;
    for (auto _ : state) {
        queue->async([&counter] { ++counter; });
    }
    queue->sync([] {});
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(asyncPost);

// One hop end to end: a block that posts the next block to the other queue, 10,000 times in a row,
// so each hop includes handing the work to another queue and running it there.
void asyncHop(benchmark::State& state) {
    auto pool = std::make_shared<ThreadPool>(4);
    auto ping = DispatchQueue::serial("Ping", pool);
    auto pong = DispatchQueue::serial("Pong", pool);
    constexpr int hops = 10'000;
    for (auto _ : state) {
        std::promise<void> done;
        std::function<void(int)> hop = [&](int left) {
            if (left == 0) {
                done.set_value();
                return;
            }
            (left % 2 ? ping : pong)->async([&hop, left] { hop(left - 1); });
        };
        hop(hops);
        done.get_future().wait();
    }
    state.SetItemsProcessed(state.iterations() * hops);
}
BENCHMARK(asyncHop)->Unit(benchmark::kMillisecond)->UseRealTime();

// sync() behind a backlog: 256 blocks queued on a busy serial queue, then a sync from this thread.
// The worker hands the queue back every batch, and the parked caller takes over the rest.
void syncBehindBacklog(benchmark::State& state) {
    auto pool = std::make_shared<ThreadPool>(2);
    auto queue = DispatchQueue::serial("Backlog", pool);
    constexpr int backlog = 256;
    std::int64_t counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < backlog; ++i) queue->async([&counter] { ++counter; });
        benchmark::DoNotOptimize(queue->sync([&counter] { return counter; }));
    }
    state.SetItemsProcessed(state.iterations() * backlog);
}
BENCHMARK(syncBehindBacklog)->UseRealTime();

// A source emitting one million values through five stages (map, filter, map, cancel hook, catch)
// into a sink, all on the emitting thread.
void publisherChainFiveStages(benchmark::State& state) {
    constexpr int values = 1'000'000;
    using Ints = unaflow::Publisher<int, int>;
    auto source = Ints::create([](auto sink) {
        for (int v = 0; v < values; ++v) sink->receive(v);
        sink->receiveCompletion(std::nullopt);
        return unaflow::Cancellable();
    });
    auto chain = source.map([](int v) { return v + 1; })
                     .filter([](const int& v) { return v % 7 != 0; })
                     .map([](int v) { return static_cast<std::int64_t>(v) * 2; })
                     .onCancel([] {})
                     .catchError([](int) { return std::int64_t{-1}; });
    for (auto _ : state) {
        std::int64_t sum = 0;
        auto handle = chain.sink([&sum](std::int64_t v) { sum += v; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * values);
}
BENCHMARK(publisherChainFiveStages)->Unit(benchmark::kMillisecond);

// The same chain with the effect's hand-off: one million values each delivered in a block of their
// own on a serial queue (receiveOn in place of the second map).
void publisherChainWithReceiveOn(benchmark::State& state) {
    constexpr int values = 1'000'000;
    using Ints = unaflow::Publisher<int, int>;
    auto pool = std::make_shared<ThreadPool>(4);
    auto queue = DispatchQueue::serial("Effects", pool);
    auto source = Ints::create([](auto sink) {
        for (int v = 0; v < values; ++v) sink->receive(v);
        sink->receiveCompletion(std::nullopt);
        return unaflow::Cancellable();
    });
    auto chain = source.map([](int v) { return v + 1; })
                     .filter([](const int& v) { return v % 7 != 0; })
                     .receiveOn(queue)
                     .onCancel([] {})
                     .catchError([](int) { return -1; });
    for (auto _ : state) {
        std::int64_t sum = 0;
        std::promise<void> done;
        auto handle = chain.sink([&sum](int v) { sum += v; }, [&done](auto) { done.set_value(); });
        done.get_future().wait();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * values);
}
BENCHMARK(publisherChainWithReceiveOn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
