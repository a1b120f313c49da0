// Decoding and encoding the SRT text of 10,000 cues (about eleven hours of dense speech), and
// copying such a transcript the way state copies it on every action.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/Captions/Core/Subtitles.h"

using namespace captions;

namespace {

std::vector<Subtitles::Cue> tenThousandCues() {
    std::vector<Subtitles::Cue> cues;
    cues.reserve(10000);
    for (std::uint64_t i = 0; i < 10000; ++i) {
        // Starts are 4 s apart plus an offset of 0 to 78 ms, so the millisecond fields vary. With
        // a length of 3.5 s no cues overlap: cue 6 ends at 27,578 ms and cue 7 starts at 28,000
        // ms.
        const std::uint64_t start = i * 4000 + (i % 7) * 13;
        std::string text = "Cue number " + std::to_string(i) + " says something about the picture";
        // Every other cue gets a second line with two- and three-byte UTF-8 characters, so both
        // line breaks and non-ASCII text are covered.
        if (i % 2 == 0) text += "\nand goes on for a second line \xC3\xA9\xE2\x99\xAA";
        cues.push_back(Subtitles::Cue{static_cast<std::int64_t>(i + 1), SRTConverter::time(start),
                                      SRTConverter::time(start + 3500), text, {}});
    }
    return cues;
}

std::string tenThousandCueText() {
    std::string text;
    const Subtitles::Coder coder;
    // One string goes through all the calls, gathering the cues in order into a single SRT text.
    for (const Subtitles::Cue& cue : tenThousandCues()) coder.encode(cue, text);
    return text;
}

void BM_SRTDecode10000Cues(benchmark::State& state) {
    const std::string text = tenThousandCueText();
    const Subtitles::Coder coder;
    for (auto _ : state) {
        Subtitles subtitles = coder.decode(text);
        benchmark::DoNotOptimize(subtitles);
    }
    // The rate is bytes of source text decoded per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SRTDecode10000Cues)->Unit(benchmark::kMillisecond);

void BM_SRTEncode10000Cues(benchmark::State& state) {
    const std::vector<Subtitles::Cue> cues = tenThousandCues();
    const Subtitles::Coder coder;
    for (auto _ : state) {
        // Each pass starts from an empty string, so the cost of growing it is part of the
        // measurement.
        std::string text;
        for (const Subtitles::Cue& cue : cues) coder.encode(cue, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SRTEncode10000Cues)->Unit(benchmark::kMillisecond);

// Takes the whole transcript in one call, where the benchmark above encodes cue by cue.
void BM_SRTGeneratedText10000Cues(benchmark::State& state) {
    const Subtitles subtitles{tenThousandCues()};
    for (auto _ : state) {
        std::string text = SRTConverter::srtText(subtitles);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SRTGeneratedText10000Cues)->Unit(benchmark::kMillisecond);

// A copy shares the cues; only its first write copies them.
void BM_SubtitlesCopy10000Cues(benchmark::State& state) {
    const Subtitles subtitles{tenThousandCues()};
    for (auto _ : state) {
        Subtitles copy = subtitles;
        benchmark::DoNotOptimize(copy);
    }
}
// Stays in the default nanoseconds, as a copy that only shares the cues is too short for
// milliseconds.
BENCHMARK(BM_SubtitlesCopy10000Cues);

void BM_SubtitlesCopyThenEdit10000Cues(benchmark::State& state) {
    const Subtitles subtitles{tenThousandCues()};
    for (auto _ : state) {
        Subtitles copy = subtitles;
        // The original still holds the shared cues, so this write has to copy all 10,000 of them.
        // A fresh copy in each pass makes that happen every time.
        copy.cues[0].text = "edited";
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SubtitlesCopyThenEdit10000Cues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
