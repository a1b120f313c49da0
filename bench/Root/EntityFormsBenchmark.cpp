// AllPlugins with 5,000 known plugins, as after a long browse of the catalog: a page of 40 arriving
// (half of them known, merged and saved whole), and a sign-out that empties every file list, saves
// once and calls the agent service. Both run inside the store's lock in the application, so they
// bound how long every other dispatch can wait behind them.
#include "BaseKit/InMemorySafetyStorage.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Entities/AllPlugins.h"
#include "Unaflow/actions/DidLoadItems.h"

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

AllPlugins makeForm(const std::shared_ptr<basekit::InMemorySafetyStorage>& keychain) {
    AllPlugins form(keychain, std::make_shared<SilentAgent>(), [](const std::filesystem::path&) {});
    std::vector<Plugin> plugins;
    for (int id = 0; id < knownPlugins; ++id) plugins.push_back(makePlugin(id, id % 4 == 0));
    form.reduce(unaflow::AnyAction(unaflow::Actions::DidLoadItems<Plugin>(std::move(plugins), std::string("setup"), true)));
    return form;
}

void BM_AllPluginsPageOf40(benchmark::State& state) {
    const auto keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    AllPlugins form = makeForm(keychain);
    std::vector<Plugin> page;
    for (int i = 0; i < pageSize; ++i) page.push_back(makePlugin(knownPlugins - pageSize / 2 + i, false));
    const unaflow::AnyAction action(unaflow::Actions::DidLoadItems<Plugin>(page, std::string("catalog"), true));
    for (auto _ : state) {
        // The store reduces a copy of its state; the copy shares the dictionary until this write.
        AllPlugins copy = form;
        copy.reduce(action);
        benchmark::DoNotOptimize(copy.byId().size());
    }
}
BENCHMARK(BM_AllPluginsPageOf40)->Unit(benchmark::kMillisecond);

void BM_AllPluginsSignOut(benchmark::State& state) {
    const auto keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    const AllPlugins form = makeForm(keychain);
    const unaflow::AnyAction logout(tessaloom::Actions::Logout{});
    for (auto _ : state) {
        AllPlugins copy = form;
        copy.reduce(logout);
        benchmark::DoNotOptimize(copy.byId().size());
    }
}
BENCHMARK(BM_AllPluginsSignOut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
