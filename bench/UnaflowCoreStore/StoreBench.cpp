// Dispatch throughput and snapshot cost of the store with a realistic state: 59 small forms and
// flows plus one dictionary of plugins (texts and URLs) held copy-on-write. The dispatches that do
// not touch the dictionary must cost the same whatever its size.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "UnaflowCore/store/CopyOnWrite.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/runtime/ThreadPool.h"

namespace {

// Drives a store with two kinds of action and times the dispatch, the state copy and the state
// read. A form-index action passes through the state's parts until the one small form with that
// index counts it, while a plugin action is taken only by the dictionary part. The benchmarks
// build their starting state with the same helper, sized by the benchmark argument or a fixed
// count, and run queued main-thread work themselves by draining a manual executor inside the timed
// loop.
struct Touch {
    int part = 0;
    friend bool operator==(const Touch&, const Touch&) = default;
};

struct PluginRecord {
    int id = 0;
    std::string name;
    std::string summary;
    std::string coverUrl;
    std::string downloadUrl;
    std::vector<std::string> tags;
    friend bool operator==(const PluginRecord&, const PluginRecord&) = default;
};

struct DidUpdatePlugin {
    PluginRecord plugin;
    friend bool operator==(const DidUpdatePlugin&, const DidUpdatePlugin&) = default;
};

// A screen form of typical size.
template <int N>
struct SmallForm {
    // Gives each form its own text, so SmallForm<12> starts as "Form title 12".
    std::string title = "Form title " + std::to_string(N);
    std::string query;
    int selected = 0;
    bool isLoading = false;
    // Eight ids make every copy of a form allocate a vector buffer, which is part of what a state
    // copy costs.
    std::vector<int> itemIds = {1, 2, 3, 4, 5, 6, 7, 8};
    void reduce(const unaflow::AnyAction& action) {
        // The cast yields null for other action types, so they leave the form unchanged. With
        // Touch{12}, only SmallForm<12> raises its counter and the other 58 forms stay equal to
        // their previous values.
        if (const auto* touch = action.as<Touch>(); touch && touch->part == N) ++selected;
    }
    friend bool operator==(const SmallForm&, const SmallForm&) = default;
};

struct AllPlugins {
    unaflow::CopyOnWrite<std::unordered_map<int, PluginRecord>> plugins;
    void reduce(const unaflow::AnyAction& action) {
        // mutate() is called only after the action type matches, because asking for write access
        // is what separates a shared dictionary from the earlier snapshot. Moving it before the
        // check would make every Touch pay for that copy. An id not yet present gets a new entry,
        // and a known one is overwritten.
        if (const auto* update = action.as<DidUpdatePlugin>()) plugins.mutate()[update->plugin.id] = update->plugin;
    }
    friend bool operator==(const AllPlugins&, const AllPlugins&) = default;
};

template <int... Ns>
struct Forms {
    std::tuple<SmallForm<Ns>...> parts;
    friend bool operator==(const Forms&, const Forms&) = default;
};

template <class Sequence>
struct FormsOf;
// Unpacks the sequence into the form numbers: a length of 59 becomes Forms<0, 1, ..., 58>, one
// distinct form type per index.
template <int... Ns>
struct FormsOf<std::integer_sequence<int, Ns...>> {
    using type = Forms<Ns...>;
};

struct AppState {
    AllPlugins allPlugins;
    FormsOf<std::make_integer_sequence<int, 59>>::type forms;

    // Hands each part to the visitor by mutable reference, so the visitor can change it in place.
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(allPlugins);
        // The comma fold visits the forms in index order, 0 to 58, after the dictionary.
        std::apply([&visit](auto&... part) { (visit(part), ...); }, forms.parts);
    }
    [[maybe_unused]] friend bool operator==(const AppState&, const AppState&) = default;
};

// The result depends on the id alone, so equal ids give equal records: id 7 is named "Glitch Title
// 7".
PluginRecord makePlugin(int id) {
    const std::string key = std::to_string(id);
    return PluginRecord{id,
                        "Glitch Title " + key,
                        "An animated title with a glitch effect, number " + key + ", for Final Cut Pro.",
                        "https://cdn.example.com/plugins/" + key + "/cover.png",
                        "https://downloads.example.com/plugins/" + key + "/package.zip",
                        {"titles", "glitch", "animated"}};
}

AppState makeState(int pluginCount) {
    AppState state;
    // Write access is taken once and the reference kept for the whole fill, while no copy of the
    // state exists to share the dictionary.
    auto& plugins = state.allPlugins.plugins.mutate();
    // Reserving first avoids rehashing during the inserts. The count must not be negative, since
    // the cast would turn it into a huge size.
    plugins.reserve(static_cast<std::size_t>(pluginCount));
    for (int id = 0; id < pluginCount; ++id) plugins.emplace(id, makePlugin(id));
    return state;
}

class NullLogger final : public unaflow::ActionLogger {
public:
    std::vector<std::shared_ptr<const unaflow::ActionFilter>> actionFilters() const override {
        return {unaflow::ActionFilter::defaultFilter()};
    }
    std::shared_ptr<const unaflow::ActionDescriptor> actionDescriptor() const override { return descriptor_; }
    // Uses the finished description so that the compiler cannot discard it, and writes nothing
    // anywhere.
    void log(const unaflow::LoggingAction&, const std::string& description) override { benchmark::DoNotOptimize(description); }

private:
    std::shared_ptr<const unaflow::ActionDescriptor> descriptor_ = std::make_shared<unaflow::StringDescribingActionDescriptor>();
};

class NullMiddleware final : public unaflow::Middleware<AppState>, public unaflow::ReducibleMiddleware<AppState> {
public:
    using Middleware::Middleware;
    void reduce(const unaflow::AnyAction& action, const AppState&) override { benchmark::DoNotOptimize(&action); }
};

// A dispatch that changes one small form, on a bare store (no middleware, no logger).
void BM_DispatchSmallChange(benchmark::State& bench) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    // This executor is never drained here, so work handed to it would not run and no worker thread
    // disturbs the timing.
    auto pool = std::make_shared<unaflow::ManualExecutor>();
    auto store = unaflow::EnvironmentStore<AppState>::create(makeState(static_cast<int>(bench.range(0))), {},
                                                             unaflow::StoreRuntime{main, pool, nullptr});
    int part = 0;
    for (auto _ : bench) {
        store->dispatch(Touch{part});
        // Cycles through 0 to 58 and back to 0. The divisor must match the number of forms, or
        // some dispatches would change no form.
        part = (part + 1) % 59;
        // Draining in each iteration keeps pending work from piling up, and its cost counts
        // towards the measured time.
        if (main->pendingCount() > 0) main->drain();
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DispatchSmallChange)->Arg(0)->Arg(500)->Arg(5000)->Arg(50000);

// The same dispatch with the hand-offs an application makes: one reducible middleware on its queue
// and one logger, on a real thread pool.
void BM_DispatchWithHandOffs(benchmark::State& bench) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ThreadPool>(2);
    auto store = unaflow::EnvironmentStore<AppState>::create(makeState(static_cast<int>(bench.range(0))),
                                                             {std::make_shared<NullLogger>()},
                                                             unaflow::StoreRuntime{main, pool, nullptr});
    // The store has to exist first, since it supplies both the dispatcher and the serial queue.
    auto middleware = std::make_shared<NullMiddleware>(store->dispatcher(), store->makeSerialQueue("NullMiddleware"));
    store->attach(middleware);
    int part = 0;
    for (auto _ : bench) {
        store->dispatch(Touch{part});
        part = (part + 1) % 59;
        if (main->pendingCount() > 0) main->drain();
    }
    // An empty sync on the serial queue returns once the blocks queued before it have run. It
    // stands after the loop, so this wait is not timed.
    middleware->queue()->sync([] {});
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DispatchWithHandOffs)->Arg(500)->Arg(5000)->Arg(50000);

// A dispatch that writes one plugin: the dictionary shared with the previous snapshot is copied
// once per dispatch, so this one grows with the dictionary.
void BM_DispatchPluginUpdate(benchmark::State& bench) {
    const int count = static_cast<int>(bench.range(0));
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ManualExecutor>();
    auto store = unaflow::EnvironmentStore<AppState>::create(makeState(count), {}, unaflow::StoreRuntime{main, pool, nullptr});
    int id = 0;
    for (auto _ : bench) {
        PluginRecord plugin = makePlugin(id);
        // Makes the record differ from the one makeState stored under the same id. Building the
        // record is timed along with the dispatch.
        plugin.name += "!";
        store->dispatch(DidUpdatePlugin{std::move(plugin)});
        // Ids stay within 0 to count - 1, so each dispatch replaces an existing entry and the
        // dictionary keeps its size. A count of zero would divide by zero, so the arguments below
        // must be positive.
        id = (id + 1) % count;
        if (main->pendingCount() > 0) main->drain();
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_DispatchPluginUpdate)->Arg(500)->Arg(5000);

// Copying the whole state, as every dispatch does for its new snapshot.
void BM_StateCopy(benchmark::State& bench) {
    const AppState state = makeState(static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        // The copy is also destroyed within the iteration, so the time covers both. The 59 forms
        // are copied member by member, while the dictionary is shared until someone writes to it.
        AppState copy(state);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_StateCopy)->Arg(0)->Arg(500)->Arg(5000)->Arg(50000);

// Reading the current snapshot, as containers and bindings do.
void BM_StateRead(benchmark::State& bench) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<unaflow::ManualExecutor>();
    auto store = unaflow::EnvironmentStore<AppState>::create(makeState(5000), {}, unaflow::StoreRuntime{main, pool, nullptr});
    for (auto _ : bench) {
        // Nothing is dispatched in this benchmark, so every read meets the same state, and the
        // snapshot is released before the next read.
        auto snapshot = store->state();
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_StateRead);

}  // namespace

BENCHMARK_MAIN();
