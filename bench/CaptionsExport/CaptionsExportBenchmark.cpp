// One export end to end, as the export command runs it without store or dialog: a 10,000-cue SRT
// file (about seven hours of two-line captions, an escaped line break in every tenth cue) read,
// decoded, turned into its FCPXML document and written into a temporary support folder. Besides the
// time it reports the peak heap one export needs on top of what was allocated before it started.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/HeapCounter.h"
#include "Modules/Captions/Core/FCPXMLEnvironment.h"
#include "Modules/Captions/Middlewares/FCPXMLConversion.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Platform/PlatformPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t cueCount = 10'000;

std::string timeText(std::uint64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu,%03llu", static_cast<unsigned long long>(ms / 3600000),
                  static_cast<unsigned long long>(ms % 3600000 / 60000), static_cast<unsigned long long>(ms % 60000 / 1000),
                  static_cast<unsigned long long>(ms % 1000));
    return text;
}

void writeCaptions(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < cueCount; ++i) {
        out << i + 1 << '\n' << timeText(i * 2'500) << " --> " << timeText(i * 2'500 + 2'100) << '\n';
        if (i % 10 == 0) {
            out << "We spent the morning on the colour grade\\nand the afternoon on the sound mix\n";
        } else {
            out << "Captions keep every word on screen\nand in sync with the speaker\n";
        }
        out << '\n';
    }
}

void BM_ExportCaptionsFile(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("tessaloom-export-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    platform::PlatformPaths::redirectForTesting(root);
    const fs::path captions = root / "Benchmark.srt";
    writeCaptions(captions);
    const tessaloom::EditTitlesForm form;
    const captions::FCPXMLEnvironment environment{"editor", "0F1E2D3C-4B5A-4968-8778-695A4B3C2D1E"};

    std::size_t peakExtra = 0;
    std::uintmax_t documentBytes = 0;
    for (auto _ : state) {
        const std::size_t before = benchsupport::heapInUse();
        benchsupport::resetHeapPeak();
        const fs::path document = tessaloom::convertSRTToFCPXML(captions, form, environment);
        peakExtra = std::max(peakExtra, benchsupport::heapPeak() - before);
        state.PauseTiming();
        documentBytes = fs::file_size(document);
        fs::remove(document);  // so every round writes the same name
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cueCount));
    state.counters["captions_MiB"] = static_cast<double>(fs::file_size(captions)) / (1024.0 * 1024.0);
    state.counters["document_MiB"] = static_cast<double>(documentBytes) / (1024.0 * 1024.0);
    state.counters["peak_heap_MiB"] = static_cast<double>(peakExtra) / (1024.0 * 1024.0);
    state.counters["max_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    platform::PlatformPaths::resetRedirection();
    fs::remove_all(root);
}

BENCHMARK(BM_ExportCaptionsFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
