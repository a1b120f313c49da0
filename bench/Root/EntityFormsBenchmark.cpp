// AllPlugins with 5,000 known plugins, as after a long browse of the catalog, saved in the keychain
// as the application does (an ordered writer thread over a secret store held in memory here):
//   - a page of 40 plugins arriving (half of them known, merged and saved whole);
//   - a catalog section of 40 plugins arriving (one reduced action, however many plugins it holds);
//   - a sign-out that empties every file list, saves once and calls the agent service.
// Two more rows hold the dictionary at its bound (every installed plugin and the
// AllPlugins::maxRememberedPlugins most recently seen others): the start-up read of the keychain item
// at the bound (the form's construction: the read, the decoding, the snapshot handed to the writer),
// with the item's size; and a hostile answer of 69,000 plugins where 40 were asked for, after which
// the item is no larger than at the bound.
// Each runs inside the store's lock in the application, so the time measured here (the reduction,
// not the writer's work, which is drained outside the timing) bounds how long every other dispatch
// can wait behind it.
#include "BaseKit/Bytes.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Entities/AllPlugins.h"
#include "Code/Common/Models/Section.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "tests/support/MemorySecrets.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using tessaloom::AllPlugins;
using tessaloom::Plugin;

constexpr int knownPlugins = 5000;
constexpr int pageSize = 40;

class SilentAgent final : public tessaloom::LaunchAgentService {
public:
    void writeManifest(const std::unordered_map<Plugin::Id, Plugin>&) override {}
    void removeManifest() override {}
    void installAgentIfNeeded() override {}
    void uninstallAgent() override {}
};

Plugin makePlugin(std::int64_t id, bool installed) {
    Plugin plugin;
    plugin.id = Plugin::Id{id};
    plugin.name = "Template " + std::to_string(id);
    plugin.description = std::string(200, 'd');
    plugin.shortDescription = "A title template for editors";
    plugin.descriptionVideoURL = "https://cdn.example.com/videos/" + std::to_string(id) + ".mp4";
    if (installed) {
        const std::filesystem::path folder = "/home/u/Videos/Motion Templates.localized/Titles.localized";
        plugin.fileURLs = {folder / ("Template " + std::to_string(id)), folder / ("Template " + std::to_string(id) + " 2")};
    }
    return plugin;
}

std::vector<Plugin> pageOfPlugins() {
    std::vector<Plugin> page;
    for (int i = 0; i < pageSize; ++i) page.push_back(makePlugin(knownPlugins - pageSize / 2 + i, false));
    return page;
}

std::shared_ptr<platform::KeychainStorage> makeKeychain() {
    return std::make_shared<platform::KeychainStorage>("bench", std::make_shared<testsupport::MemorySecrets>());
}

AllPlugins makeForm(const std::shared_ptr<platform::KeychainStorage>& keychain) {
    AllPlugins form(keychain, std::make_shared<SilentAgent>(), [](const std::filesystem::path&) {});
    std::vector<Plugin> plugins;
    for (int id = 0; id < knownPlugins; ++id) plugins.push_back(makePlugin(id, id % 4 == 0));
    form.reduce(unaflow::AnyAction(unaflow::Actions::DidLoadItems<Plugin>(std::move(plugins), std::string("setup"), true)));
    keychain->drain();
    return form;
}

// Times `action` reduced on a copy of the form (the store reduces a copy of its state; the copy
// shares the dictionary until its first write); the keychain's writer is drained untimed.
void reduceRepeatedly(benchmark::State& state, const unaflow::AnyAction& action) {
    const auto keychain = makeKeychain();
    const AllPlugins form = makeForm(keychain);
    for (auto _ : state) {
        AllPlugins copy = form;
        copy.reduce(action);
        benchmark::DoNotOptimize(copy.byId().size());
        state.PauseTiming();
        keychain->drain();
        state.ResumeTiming();
    }
}

void BM_AllPluginsPageOf40(benchmark::State& state) {
    reduceRepeatedly(state, unaflow::AnyAction(unaflow::Actions::DidLoadItems<Plugin>(pageOfPlugins(), std::string("catalog"), true)));
}
BENCHMARK(BM_AllPluginsPageOf40)->Unit(benchmark::kMillisecond);

void BM_AllPluginsSectionOf40(benchmark::State& state) {
    tessaloom::Section section;
    section.id = tessaloom::Section::Id{1};
    section.name = "New";
    for (auto& plugin : pageOfPlugins()) section.items.push_back(tessaloom::SectionItem{std::move(plugin)});
    reduceRepeatedly(state, unaflow::AnyAction(unaflow::Actions::DidLoadItem<tessaloom::Section>(section)));
}
BENCHMARK(BM_AllPluginsSectionOf40)->Unit(benchmark::kMillisecond);

void BM_AllPluginsSignOut(benchmark::State& state) {
    reduceRepeatedly(state, unaflow::AnyAction(tessaloom::Actions::Logout{}));
}
BENCHMARK(BM_AllPluginsSignOut)->Unit(benchmark::kMillisecond);

constexpr int installedAtTheBound = 50;

std::size_t storedItemBytes(platform::KeychainStorage& keychain) {
    keychain.drain();
    const auto bytes = keychain.loadData(AllPlugins::storageKey);
    return bytes ? bytes->size() : 0;
}

void BM_AllPluginsStartUpReadAtTheBound(benchmark::State& state) {
    const auto keychain = makeKeychain();
    {
        AllPlugins form(keychain, std::make_shared<SilentAgent>(), [](const std::filesystem::path&) {});
        std::vector<Plugin> plugins;
        const int total = static_cast<int>(AllPlugins::maxRememberedPlugins) + installedAtTheBound;
        for (int id = 0; id < total; ++id) plugins.push_back(makePlugin(id, id < installedAtTheBound));
        form.reduce(unaflow::AnyAction(unaflow::Actions::DidLoadItems<Plugin>(std::move(plugins), std::string("setup"), true)));
    }
    const std::size_t itemBytes = storedItemBytes(*keychain);
    for (auto _ : state) {
        const AllPlugins restored(keychain, std::make_shared<SilentAgent>(), [](const std::filesystem::path&) {});
        benchmark::DoNotOptimize(restored.byId().size());
        state.PauseTiming();
        keychain->drain();
        state.ResumeTiming();
    }
    state.counters["plugins"] = static_cast<double>(AllPlugins::maxRememberedPlugins + installedAtTheBound);
    state.counters["item_KB"] = static_cast<double>(itemBytes) / 1024.0;
}
BENCHMARK(BM_AllPluginsStartUpReadAtTheBound)->Unit(benchmark::kMillisecond);

void BM_AllPluginsAnswerOf69000(benchmark::State& state) {
    const auto keychain = makeKeychain();
    const AllPlugins form = makeForm(keychain);
    std::vector<Plugin> flood;
    for (int id = 0; id < 69'000; ++id) flood.push_back(makePlugin(1'000'000 + id, false));
    const unaflow::AnyAction answer(unaflow::Actions::DidLoadItems<Plugin>(std::move(flood), std::string("flood"), true));
    std::size_t kept = 0;
    for (auto _ : state) {
        AllPlugins copy = form;
        copy.reduce(answer);
        kept = copy.byId().size();
        state.PauseTiming();
        keychain->drain();
        state.ResumeTiming();
    }
    state.counters["plugins_kept"] = static_cast<double>(kept);
    state.counters["item_KB"] = static_cast<double>(storedItemBytes(*keychain)) / 1024.0;
}
BENCHMARK(BM_AllPluginsAnswerOf69000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
