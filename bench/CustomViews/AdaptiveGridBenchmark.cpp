// A grid of 5,000 media cards (a picture frame and a one-line name, 210 high, columns of 200–300
// with 18 between them, rows 20 apart) in a 1000 × 700 window, offscreen:
//   - FirstShow: building the grid and showing it;
//   - ScrollStep: one wheel-sized step (120 points) down, wrapping to the top at the end;
// the counter "live_cells_max" is the largest number of cards alive at once over the whole run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"

namespace {

constexpr int cardCount = 5000;
constexpr int cardHeight = 210;

QWidget* makeCard(QWidget* parent) {
    auto* card = new QWidget(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(card);
    picture->setFixedHeight(170);
    picture->setStyleSheet(QStringLiteral("background: #333; border-radius: 16px;"));
    column->addWidget(picture);
    column->addWidget(new QLabel(card));
    return card;
}

void bindCard(QWidget* card, int index) {
    static_cast<QLabel*>(card->layout()->itemAt(1)->widget())->setText(QStringLiteral("Preview %1").arg(index));
}

std::unique_ptr<tessaloom::AdaptiveGrid> makeGrid() {
    auto grid = std::make_unique<tessaloom::AdaptiveGrid>(tessaloom::AdaptiveGridMetrics{200, 300, 18}, cardHeight, 20,
                                                          makeCard, bindCard);
    grid->resize(1000, 700);
    grid->setCount(cardCount);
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
    state.counters["rows"] = bar->maximum() / (cardHeight + 20);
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
