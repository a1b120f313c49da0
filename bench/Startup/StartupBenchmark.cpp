// Start-up to the first exposed root window, in-process on the offscreen platform: the application
// object (configuration, the initial state restoring the stored plugins, the store, every middleware
// attached, the plugin check, the launch steps), then the window shown and exposed with its root
// container loaded. Measured with no stored plugin and with 5,000 (all with installed files, so the
// plugin check hands the whole dictionary to the agent service).
#include <cstdlib>
#include <memory>
#include <optional>

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include "Tessaloom/MainWindow.h"
#include "Tessaloom/TessaloomApp.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/Tessaloom/QuietServices.h"
#include "tests/Tessaloom/StoredPlugins.h"

namespace {

using tessaloom::TessaloomApp;

void startupToFirstExposedRootWindow(benchmark::State& state) {
    const auto stored = static_cast<std::size_t>(state.range(0));
    auto keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    tessaloom::testing::storePlugins(*keychain, stored, stored);
    auto groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    auto pool = std::make_shared<unaflow::ThreadPool>();
    platform::DeepLinkClient deepLinkClient;

    for (auto _ : state) {
        auto services = tessaloom::testing::quietServices(deepLinkClient, keychain, groupDefaults);
        services.mainExecutor = unaflow::QtMainExecutor::create();
        services.pool = pool;

        std::optional<TessaloomApp> app;
        app.emplace(std::move(services), TessaloomApp::Launch{});
        auto& window = app->showWindow();
        if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window was never exposed");
        state.PauseTiming();
        if (app->store()->state()->allPlugins.byId().size() != stored) state.SkipWithError("plugins not restored");
        app.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(startupToFirstExposedRootWindow)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
