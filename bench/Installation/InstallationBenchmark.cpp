// SafeZipExtractor against Info-ZIP's `unzip -o -q` on the same archive of about 100 MB (deflated;
// thousands of small files and a few large ones), each into a fresh folder. The checks the extractor
// adds (names, links, limits, sizes) must not make it slower than the tool users already trust:
// the goal is a ratio of at most 1.0.
//
// A second row unpacks deep archives (every file 32 levels down, in a branch of its own, so no
// entry shares a folder with the one before it) of growing size: the entries unpacked per second
// must stay flat, the work of one entry never growing with what came before it.
//
// A third row cancels the unpacking of an archive of 70,000 small entries once 60,000 are written:
// its time is from the request to extract() returning (the rule: within 100 ms), and "rollback_ms"
// is the roll-back of what was written, which then runs on the clean-up thread.
#include "Code/Common/Installation/BackgroundCleanUp.h"
#include "Code/Common/Installation/SafeZipExtractor.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "tests/support/backend/ZipFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stop_token>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Text-like bytes (a fixed vocabulary in pseudo-random order) compress about as real template
// files do; pure noise would only measure copying.
std::string textLike(std::size_t size, std::uint32_t seed) {
    static const char* const words[] = {"title ", "motion ", "glitch ", "<param ", "key=\"", "0.5\" ", "/>\n",
                                        "fade ", "blur ", "opacity ", "1920 ", "1080 ", "frame ", "\t"};
    std::string text;
    text.reserve(size);
    std::uint32_t state = seed * 2654435761u + 1;
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        text += words[(state >> 16) % (sizeof words / sizeof *words)];
        if ((state & 0xFF) == 0) text += std::to_string(state);
    }
    text.resize(size);
    return text;
}

class Workspace {
public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "tessaloom-unzip-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        testsupport::ZipFixture zip;
        std::uint64_t total = 0;
        for (int i = 0; i < 3000; ++i) {
            testsupport::ZipFixture::Entry entry("Plugin/Titles/Item" + std::to_string(i / 50) + "/file" +
                                                 std::to_string(i) + ".moti",
                                                 textLike(20'000, static_cast<std::uint32_t>(i)));
            entry.deflated = true;
            total += entry.content.size();
            zip.add(std::move(entry));
        }
        for (int i = 0; i < 4; ++i) {
            testsupport::ZipFixture::Entry entry("Plugin/Effects/Large/movie" + std::to_string(i) + ".mov",
                                                 textLike(10'000'000, 100'000u + static_cast<std::uint32_t>(i)));
            entry.deflated = true;
            total += entry.content.size();
            zip.add(std::move(entry));
        }
        const std::string bytes = zip.bytes();
        std::ofstream(archive(), std::ios::binary) << bytes;
        unpackedBytes_ = total;
        archiveBytes_ = bytes.size();
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path archive() const { return folder_ / "plugin.zip"; }
    fs::path fresh(const std::string& name) {
        const fs::path path = folder_ / (name + std::to_string(counter_++));
        return path;
    }
    void clear(const fs::path& path) const { fs::remove_all(path); }
    std::uint64_t unpackedBytes() const { return unpackedBytes_; }
    std::uint64_t archiveBytes() const { return archiveBytes_; }

private:
    fs::path folder_;
    int counter_ = 0;
    std::uint64_t unpackedBytes_ = 0;
    std::uint64_t archiveBytes_ = 0;
};

Workspace& workspace() {
    static Workspace instance;
    return instance;
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void BM_SafeZipExtractorVersusUnzip(benchmark::State& state) {
    auto& space = workspace();
    double extractorTotal = 0;
    double unzipTotal = 0;
    const tessaloom::SafeZipExtractor extractor;
    for (auto _ : state) {
        const fs::path ours = space.fresh("extractor");
        const auto start = Clock::now();
        extractor.extract(space.archive(), ours);
        const double extractorSeconds = seconds(Clock::now() - start);

        const fs::path theirs = space.fresh("unzip");
        const std::string command = "unzip -o -q '" + space.archive().string() + "' -d '" + theirs.string() + "'";
        const auto unzipStart = Clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("unzip failed (is it installed?)");
            break;
        }
        const double unzipSeconds = seconds(Clock::now() - unzipStart);

        state.SetIterationTime(extractorSeconds);
        extractorTotal += extractorSeconds;
        unzipTotal += unzipSeconds;
        space.clear(ours);
        space.clear(theirs);
    }
    const auto iterations = static_cast<double>(state.iterations());
    if (iterations > 0) {
        state.counters["extractor_ms"] = 1000 * extractorTotal / iterations;
        state.counters["unzip_ms"] = 1000 * unzipTotal / iterations;
        state.counters["ratio"] = unzipTotal > 0 ? extractorTotal / unzipTotal : 0;
    }
    state.counters["unpacked_MB"] = static_cast<double>(space.unpackedBytes()) / 1e6;
    state.counters["archive_MB"] = static_cast<double>(space.archiveBytes()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(space.unpackedBytes()));
}
BENCHMARK(BM_SafeZipExtractorVersusUnzip)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// `entries` files and folders in all: branches of 31 folders with one file at the bottom.
class DeepArchive {
public:
    explicit DeepArchive(int entries) {
        std::string pattern = (fs::temp_directory_path() / "tessaloom-deep-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        testsupport::ZipFixture zip;
        std::string below;
        for (int level = 1; level < 31; ++level) below += "level" + std::to_string(level) + "/";
        for (int branch = 0; branch < entries / 32; ++branch) {
            zip.add({"branch" + std::to_string(branch) + "/" + below + "file.moti", "x"});
        }
        std::ofstream(archive(), std::ios::binary) << zip.bytes();
    }
    ~DeepArchive() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path archive() const { return folder_ / "deep.zip"; }
    fs::path destination(int run) const { return folder_ / ("out" + std::to_string(run)); }

private:
    fs::path folder_;
};

void BM_SafeZipExtractorDeepArchive(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    const DeepArchive deep(entries);
    const tessaloom::SafeZipExtractor extractor;
    int run = 0;
    for (auto _ : state) {
        const fs::path destination = deep.destination(run++);
        extractor.extract(deep.archive(), destination);
        state.PauseTiming();
        fs::remove_all(destination);
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    // Flat (or rising, as fixed costs spread) from row to row: linear time.
    state.counters["entries_per_s"] =
        benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SafeZipExtractorDeepArchive)->Arg(2'500)->Arg(5'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// `entries` one-byte files, 50 to a folder.
class ManyEntries {
public:
    explicit ManyEntries(int entries) {
        std::string pattern = (fs::temp_directory_path() / "tessaloom-cancel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        testsupport::ZipFixture zip;
        for (int i = 0; i < entries; ++i) {
            zip.add({"Plugin/Titles/Item" + std::to_string(i / 50) + "/file" + std::to_string(i) + ".moti", "x"});
        }
        std::ofstream(archive(), std::ios::binary) << zip.bytes();
    }
    ~ManyEntries() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path archive() const { return folder_ / "many.zip"; }
    fs::path destination() const { return folder_ / "out"; }

private:
    fs::path folder_;
};

void BM_SafeZipExtractorCancel(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    const auto cancelAt = static_cast<std::uint64_t>(state.range(1));
    const ManyEntries many(entries);
    const tessaloom::SafeZipExtractor extractor;
    double rollBackTotal = 0;
    double cancelWorst = 0;
    for (auto _ : state) {
        std::stop_source stop;
        Clock::time_point requested{};
        try {
            extractor.extract(many.archive(), many.destination(), stop.get_token(), [&](std::uint64_t written) {
                if (written >= cancelAt && !stop.stop_requested()) {
                    requested = Clock::now();
                    stop.request_stop();
                }
            });
            state.SkipWithError("the unpacking was not cancelled");
            break;
        } catch (const unaflow::CancellationError&) {
        }
        const auto returned = Clock::now();
        tessaloom::detail::BackgroundCleanUp::waitUntilIdle();
        const double cancelSeconds = seconds(returned - requested);
        state.SetIterationTime(cancelSeconds);
        cancelWorst = std::max(cancelWorst, cancelSeconds);
        rollBackTotal += seconds(Clock::now() - returned);
    }
    const auto iterations = static_cast<double>(state.iterations());
    if (iterations > 0) state.counters["rollback_ms"] = 1000 * rollBackTotal / iterations;
    state.counters["cancel_worst_ms"] = 1000 * cancelWorst;
    state.counters["entries"] = entries;
    state.counters["written_before_cancel"] = static_cast<double>(cancelAt);
}
BENCHMARK(BM_SafeZipExtractorCancel)->Args({70'000, 60'000})->Args({70'000, 1'000})->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
