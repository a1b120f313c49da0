// What the store's hand-offs cost on real threads: the time a dispatch takes on the calling thread,
// the end-to-end rate until every middleware and the logger have seen the actions, and the cost of
// telling the main thread's observers. The state holds a copy-on-write dictionary of 10, 1,000 or
// 100,000 entries beside a few small forms; the dispatched action changes one small form.
//
// Arguments: entries, middlewares, and whether each middleware declares the one action type it takes
// (a type never sent here: the store may skip it) or takes everything.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "UnaflowCore/store/CopyOnWrite.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/runtime/ThreadPool.h"

namespace {

struct Touch {
    int part = 0;
    friend bool operator==(const Touch&, const Touch&) = default;
};

// Declared by the selective middlewares and never dispatched.
struct NeverSent {
    [[maybe_unused]] friend bool operator==(const NeverSent&, const NeverSent&) = default;
};

struct Entry {
    int id = 0;
    std::string name;
    std::string url;
    friend bool operator==(const Entry&, const Entry&) = default;
};

template <int N>
struct SmallForm {
    std::string title = "Form " + std::to_string(N);
    int selected = 0;
    void reduce(const unaflow::AnyAction& action) {
        if (const auto* touch = action.as<Touch>(); touch && touch->part == N) ++selected;
    }
    friend bool operator==(const SmallForm&, const SmallForm&) = default;
};

struct Catalog {
    unaflow::CopyOnWrite<std::unordered_map<int, Entry>> entries;
    friend bool operator==(const Catalog&, const Catalog&) = default;
};

struct AppState {
    Catalog catalog;
    SmallForm<0> first;
    SmallForm<1> second;
    SmallForm<2> third;
    SmallForm<3> fourth;

    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(catalog);
        visit(first);
        visit(second);
        visit(third);
        visit(fourth);
    }
    [[maybe_unused]] friend bool operator==(const AppState&, const AppState&) = default;
};

AppState makeState(std::int64_t count) {
    AppState state;
    auto& entries = state.catalog.entries.mutate();
    entries.reserve(static_cast<std::size_t>(count));
    for (int id = 0; id < count; ++id) {
        const auto key = std::to_string(id);
        entries.emplace(id, Entry{id, "Entry " + key, "https://cdn.example.com/" + key + ".png"});
    }
    return state;
}

// Counts what it is handed and lets the benchmark wait for a total.
class Counter {
public:
    void add() {
        if (++count_ >= target_.load(std::memory_order_acquire)) {
            std::lock_guard lock(mutex_);
            reached_.notify_all();
        }
    }
    void waitFor(std::uint64_t total) {
        target_.store(total, std::memory_order_release);
        std::unique_lock lock(mutex_);
        reached_.wait(lock, [&] { return count_.load() >= total; });
    }
    std::uint64_t count() const { return count_.load(); }

private:
    std::atomic<std::uint64_t> count_{0};
    std::atomic<std::uint64_t> target_{UINT64_MAX};
    std::mutex mutex_;
    std::condition_variable reached_;
};

class CountingLogger final : public unaflow::ActionLogger {
public:
    explicit CountingLogger(Counter& counter) : counter_(counter) {}
    std::vector<std::shared_ptr<const unaflow::ActionFilter>> actionFilters() const override {
        return {unaflow::ActionFilter::defaultFilter()};
    }
    std::shared_ptr<const unaflow::ActionDescriptor> actionDescriptor() const override { return descriptor_; }
    void log(const unaflow::LoggingAction&, const std::string& description) override {
        benchmark::DoNotOptimize(description.data());
        counter_.add();
    }

private:
    Counter& counter_;
    std::shared_ptr<const unaflow::ActionDescriptor> descriptor_ = std::make_shared<unaflow::StringDescribingActionDescriptor>();
};

class BenchMiddleware final : public unaflow::Middleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    BenchMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue,
                    bool selective)
        : Middleware(std::move(store), std::move(queue)), selective_(selective) {}
    void reduce(const unaflow::AnyAction& action, const AppState&) override {
        benchmark::DoNotOptimize(&action);
        handled.fetch_add(1, std::memory_order_relaxed);
    }
    std::vector<std::type_index> actionTypes() const override {
        return selective_ ? unaflow::actionTypesOf<NeverSent>() : std::vector<std::type_index>{};
    }
    std::atomic<std::uint64_t> handled{0};

private:
    bool selective_;
};

struct Rig {
    Counter logged;
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();
    std::shared_ptr<unaflow::ThreadPool> pool = std::make_shared<unaflow::ThreadPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::vector<std::shared_ptr<BenchMiddleware>> middlewares;

    explicit Rig(const benchmark::State& bench) {
        store = unaflow::EnvironmentStore<AppState>::create(makeState(bench.range(0)), {std::make_shared<CountingLogger>(logged)},
                                                            unaflow::StoreRuntime{main, pool, nullptr});
        for (std::int64_t i = 0; i < bench.range(1); ++i) {
            auto middleware = std::make_shared<BenchMiddleware>(store->dispatcher(), store->makeSerialQueue("BenchMiddleware"),
                                                                bench.range(2) != 0);
            store->attach(middleware);
            middlewares.push_back(std::move(middleware));
        }
    }

    void dispatch(int& part) {
        store->dispatch(Touch{part});
        part = (part + 1) % 4;
    }

    // Waits until the logger and every middleware have had what was dispatched.
    void settle(std::uint64_t dispatched) {
        logged.waitFor(dispatched);
        for (const auto& middleware : middlewares) middleware->queue()->sync([] {});
        main->drain();
    }
};

// The calling thread's share: one dispatch, hand-offs included, waiting for nothing.
void BM_DispatchSide(benchmark::State& bench) {
    Rig rig(bench);
    int part = 0;
    std::uint64_t dispatched = 0;
    for (auto _ : bench) {
        rig.dispatch(part);
        ++dispatched;
        if ((dispatched & 63) == 0) {
            bench.PauseTiming();
            rig.main->drain();
            bench.ResumeTiming();
        }
    }
    rig.settle(dispatched);
    bench.SetItemsProcessed(bench.iterations());
}

// A burst of 2,000 dispatches until the last middleware and the logger are done with it.
void BM_EndToEnd(benchmark::State& bench) {
    constexpr int burst = 2'000;
    Rig rig(bench);
    int part = 0;
    std::uint64_t dispatched = 0;
    for (auto _ : bench) {
        for (int i = 0; i < burst; ++i) rig.dispatch(part);
        dispatched += burst;
        rig.settle(dispatched);
    }
    bench.SetItemsProcessed(bench.iterations() * burst);
}

void throughputArgs(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"entries", "middlewares", "selective"});
    for (const std::int64_t entries : {10, 1'000, 100'000}) {
        for (const std::int64_t middlewares : {0, 5, 25}) {
            bench->Args({entries, middlewares, 0});
            if (middlewares > 0) bench->Args({entries, middlewares, 1});
        }
    }
}
BENCHMARK(BM_DispatchSide)->Apply(throughputArgs)->UseRealTime();
BENCHMARK(BM_EndToEnd)->Apply(throughputArgs)->UseRealTime()->Unit(benchmark::kMillisecond);

// One dispatch and the main thread's delivery to N observers, of which one watches the changed form
// and the others a form that stays the same (as containers of other screens do).
void BM_Notify(benchmark::State& bench) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ThreadPool>(4);
    auto store = unaflow::EnvironmentStore<AppState>::create(makeState(1'000), {}, unaflow::StoreRuntime{main, pool, nullptr});
    std::uint64_t rendered = 0;
    using Subscription = unaflow::EnvironmentStore<AppState>::StateSubscription;
    std::vector<Subscription> subscriptions;
    for (std::int64_t i = 0; i < bench.range(0); ++i) {
        const bool watchesChange = i == 0;
        auto last = std::make_shared<int>(0);
        subscriptions.push_back(store->onStateChanged([&rendered, watchesChange, last](const std::shared_ptr<const AppState>& state) {
            const int now = watchesChange ? state->first.selected : state->second.selected;
            if (now != *last) {
                *last = now;
                ++rendered;
            }
        }));
    }
    for (auto _ : bench) {
        store->dispatch(Touch{0});
        main->drain();
    }
    benchmark::DoNotOptimize(rendered);
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_Notify)->ArgName("observers")->Arg(1)->Arg(100)->Arg(1'000);

// The same with containers' observe(): each observer names the form it shows, and only the one whose
// form changed is called.
void BM_Observe(benchmark::State& bench) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ThreadPool>(4);
    auto store = unaflow::EnvironmentStore<AppState>::create(makeState(1'000), {}, unaflow::StoreRuntime{main, pool, nullptr});
    std::uint64_t rendered = 0;
    std::vector<unaflow::Observation> observations;
    for (std::int64_t i = 0; i < bench.range(0); ++i) {
        auto scope = i == 0 ? unaflow::Scope<AppState>::of(&AppState::first) : unaflow::Scope<AppState>::of(&AppState::second);
        observations.push_back(store->observe(std::move(scope), [&rendered](const AppState&) { ++rendered; }));
    }
    for (auto _ : bench) {
        store->dispatch(Touch{0});
        main->drain();
    }
    benchmark::DoNotOptimize(rendered);
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_Observe)->ArgName("observers")->Arg(1)->Arg(100)->Arg(1'000);

// Subscribing and cancelling one observer among 1,000.
void BM_ObserveCancel(benchmark::State& bench) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ThreadPool>(4);
    auto store = unaflow::EnvironmentStore<AppState>::create(makeState(10), {}, unaflow::StoreRuntime{main, pool, nullptr});
    std::vector<unaflow::Observation> observations;
    for (int i = 0; i < 1'000; ++i) observations.push_back(store->observe(unaflow::Scope<AppState>::of(&AppState::second), [](const AppState&) {}));
    for (auto _ : bench) {
        auto observation = store->observe(unaflow::Scope<AppState>::of(&AppState::first), [](const AppState&) {});
        observation.reset();
    }
}
BENCHMARK(BM_ObserveCancel);

}  // namespace

BENCHMARK_MAIN();
