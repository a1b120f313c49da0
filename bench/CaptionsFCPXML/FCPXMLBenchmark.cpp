// The FCPXML document for 10,000 cues (about seven hours of captions), with the default style and
// with the background box and every effect on. Besides the time it reports the document's size and
// the peak heap the build needs on top of what was allocated before it started.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "Modules/Captions/Core/FCPXMLDocument.h"

using namespace captions;

namespace {

constexpr std::size_t cueCount = 10'000;

// Splits a time into hours, minutes, seconds and milliseconds. The last cue ends at 24,999,600 ms,
// which becomes 6, 56, 39 and 600.
Subtitles::Time timeAt(std::uint64_t milliseconds) {
    return Subtitles::Time::fromFields(milliseconds / 3600000, (milliseconds % 3600000) / 60000,
                                       (milliseconds % 60000) / 1000, milliseconds % 1000);
}

std::vector<Subtitles::Cue> makeCues() {
    std::vector<Subtitles::Cue> cues;
    cues.reserve(cueCount);
    for (std::size_t i = 0; i < cueCount; ++i) {
        Subtitles::Cue cue;
        cue.position = static_cast<std::int64_t>(i + 1);
        // Cues start 2,500 ms apart and last 2,100 ms, so a gap of 400 ms keeps them from
        // overlapping.
        cue.startTime = timeAt(i * 2'500);
        cue.endTime = timeAt(i * 2'500 + 2'100);
        // The two texts put different work into the build: 3,334 cues have a line break, and the
        // other 6,666 have an ampersand, which XML needs escaped.
        cue.text = i % 3 == 0 ? "We spent the morning on the colour grade\nand the afternoon on the sound mix"
                              : "Captions keep every word on screen & in sync";
        cues.push_back(std::move(cue));
    }
    return cues;
}

TextStyle style(bool everythingOn) {
    TextStyle s;
    s.font = "Helvetica";
    s.fontSize = 50;
    s.fontFace = "Regular";
    s.fontColor = "1.0 1.0 1.0 1.0";
    s.textBackgroundColor = "1.0 1.0 1.0 1.0";
    s.alignment = TextStyle::TextAlignment::center;
    // Adds to the plain style above, so both cases share font, size and alignment. The background
    // colour is set in both, but the box is enabled only here.
    if (everythingOn) {
        s.isTextBackgroundEnabled = true;
        s.textBackgroundColor = "0.0 0.0 0.0 0.5";
        s.textBackgroundCornerRadius = 12;
        s.outlineEffect = OutlineEffect{true, FillType::color, Color{0, 0, 0, 1}, {}, 100, 0.5, 3};
        s.faceEffect.fillType = FillType::gradient;
        s.glowEffect = GlowEffect{true, FillType::color, Color{1, 1, 0, 1}, {}, 40, 4, 10};
        s.dropShadowEffect = DropShadowEffect{true, FillType::color, Color{0, 0, 0, 1}, {}, 75, 1.5, 5, 315};
    }
    return s;
}

void BM_FCPXMLDocument(benchmark::State& state) {
    // Cues and style are made before the loop, so they count neither in the time nor in the extra
    // heap.
    const std::vector<Subtitles::Cue> cues = makeCues();
    const TextStyle titleStyle = style(state.range(0) != 0);
    const FCPXMLEnvironment environment{"editor", "0F1E2D3C-4B5A-4968-8778-695A4B3C2D1E"};
    std::size_t peakExtra = 0;
    std::size_t documentBytes = 0;
    for (auto _ : state) {
        // The baseline is taken anew each round, after the previous document has been freed, so
        // that document is not part of it.
        const std::size_t before = benchsupport::heapInUse();
        benchsupport::resetHeapPeak();
        std::string document = makeFCPXMLDocument(cues, "Benchmark", FPSOption::fps2398, false, titleStyle, environment);
        peakExtra = std::max(peakExtra, benchsupport::heapPeak() - before);
        documentBytes = document.size();
        // Keeps the compiler from dropping a document nobody reads.
        benchmark::DoNotOptimize(document.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cues.size()));
    // Multiplies the last round's size by the rounds, which holds because each round gets the same
    // input.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentBytes));
    state.counters["document_MiB"] = static_cast<double>(documentBytes) / (1024.0 * 1024.0);
    state.counters["peak_heap_MiB"] = static_cast<double>(peakExtra) / (1024.0 * 1024.0);
    // Linux gives this figure in KiB, hence the single division. It is the peak of the whole
    // process so far, so the second case can never show less than the first.
    state.counters["max_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The plain style runs first, so its resident peak is not raised by the heavier case.
BENCHMARK(BM_FCPXMLDocument)->ArgName("everythingOn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
