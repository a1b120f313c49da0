// A grid of 5,000 media cards (MediaItemsGrid: a rounded picture over the placeholder and a one-line
// name, 210 high, columns of 200–300 with 18 between them, rows 20 apart) in a 1000 × 700 window,
// offscreen. Every card has a picture address on a closed loopback port, so binding a card computes
// its delivery address and starts (and soon fails) a load, as on a real page, without any network:
//   - FirstShow: building the grid and showing it;
//   - ScrollStep: one wheel-sized step (120 points) down, wrapping to the top at the end;
// the counter "live_cells_max" is the largest number of cards alive at once over the whole run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <filesystem>
#include <memory>
#include <vector>

#include "BaseKit/S3MediaResource.h"
#include "Code/Common/CustomViews/UI/MediaItemRow.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Code/Common/UI/RemoteImageLoader.h"

namespace {

constexpr int cardCount = 5000;
constexpr int cardHeight = tessaloom::MediaItemRow::cardHeight;

tessaloom::RemoteImageLoader& offlineLoader() {
    static tessaloom::RemoteImageLoader loader{std::filesystem::path()};
    return loader;
}

const std::vector<tessaloom::PluginPreview>& cards() {
    static const std::vector<tessaloom::PluginPreview> items = [] {
        std::vector<tessaloom::PluginPreview> list;
        list.reserve(cardCount);
        const basekit::S3MediaResource::Configs configs{"bucket", "https://127.0.0.1:9/cdn/"};
        for (int i = 0; i < cardCount; ++i) {
            tessaloom::PluginPreview item;
            item.id.value = i + 1;
            item.name = "Preview " + std::to_string(i + 1);
            item.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{i + 1},
                                                  "https://media.example/plugins/" + std::to_string(i) + ".png", configs);
            list.push_back(std::move(item));
        }
        return list;
    }();
    return items;
}

std::unique_ptr<tessaloom::MediaItemsGrid> makeGrid() {
    auto grid = std::make_unique<tessaloom::MediaItemsGrid>(cards(), tessaloom::MediaItemsGrid::standardColumns(),
                                                            [](const tessaloom::PluginPreview&) {}, [] {}, nullptr,
                                                            offlineLoader());
    grid->resize(1000, 700);
    return grid;
}

void FirstShow(benchmark::State& state) {
    int largest = 0;
    for (auto _ : state) {
        auto grid = makeGrid();
        grid->show();
        QApplication::processEvents();
        largest = std::max(largest, grid->largestLiveCellCount());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["live_cells_max"] = largest;
}
BENCHMARK(FirstShow)->Unit(benchmark::kMillisecond);

void ScrollStep(benchmark::State& state) {
    auto grid = makeGrid();
    grid->show();
    QApplication::processEvents();
    QScrollBar* bar = grid->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + 120;
        bar->setValue(next > bar->maximum() ? 0 : next);
        QApplication::processEvents();
    }
    state.counters["live_cells_max"] = grid->largestLiveCellCount();
    state.counters["rows"] = bar->maximum() / (cardHeight + tessaloom::MediaItemsGrid::rowSpacing);
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
