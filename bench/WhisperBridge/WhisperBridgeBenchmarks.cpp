// What the bridge itself costs around a recogniser that takes no time: from transcribe() to the
// completion delivered on the main executor, for 10 s, 30 s, 600 s and 1800 s of samples. The scripted
// engine answers every 30 s of audio with one encoding pass of 6 segments of 12 tokens each and a
// progress report, so the figure covers the callbacks, the segment and token lists, the UTF-8 checks
// and the hand-offs between threads. The counter us_per_audio_second is the time per second of audio
// in microseconds.
//
// Beside it, in a build with whisper.cpp, the same path through the real library with the tiny
// generated test model (two segments per 30 s window, one thread): the library's own work on the
// audio (mel spectrogram, one encoder and a few decoder passes per window) against the bridge's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "WhisperBridge/FakeWhisperApi.h"
#include "WhisperBridge/Whisper.h"
#if TESSALOOM_HAVE_WHISPER
#include <filesystem>

#include "whisper/TinyWhisperModel.h"
#endif

namespace {

using whisper::FakeWhisperApi;

constexpr int samplesPerSecond = 16000;
constexpr int windowSeconds = 30;

FakeWhisperApi::Script scriptFor(int nSamples) {
    FakeWhisperApi::Script script;
    const int windows = (nSamples + windowSeconds * samplesPerSecond - 1) / (windowSeconds * samplesPerSecond);
    for (int w = 0; w < windows; ++w) {
        FakeWhisperApi::Pass pass;
        for (int s = 0; s < 6; ++s) {
            FakeWhisperApi::ScriptSegment segment;
            segment.t0 = w * 3000 + s * 500;
            segment.t1 = segment.t0 + 450;
            segment.text = " the quick brown fox jumps over the lazy dog again";
            for (int t = 0; t < 12; ++t) {
                whisper::WhisperTokenData data;
                data.t0 = segment.t0 + t * 35;
                data.t1 = data.t0 + 35;
                data.p = 0.9f;
                segment.tokens.push_back({std::string(" word") + std::to_string(t), data});
            }
            pass.segments.push_back(std::move(segment));
        }
        pass.progress = (w + 1) * 100 / windows;
        script.passes.push_back(std::move(pass));
    }
    return script;
}

class Listening final : public whisper::WhisperDelegate {
public:
    using WhisperDelegate::whisper;
    void whisper(whisper::Whisper&, double progress) override { benchmark::DoNotOptimize(progress); }
};

void BM_TranscribeToDeliveredCompletion(benchmark::State& state) {
    const int audioSeconds = static_cast<int>(state.range(0));
    unaflow::TaskPool pool(2, "whisper.bench");
    auto api = std::make_shared<FakeWhisperApi>();
    api->setScriptMaker([](const float*, int nSamples) { return scriptFor(nSamples); });
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto params = std::make_shared<whisper::WhisperParams>(*api, whisper::WhisperSamplingStrategy::greedy);
    params->setTokenTimestamps(true);
    auto engine = whisper::Whisper::fromFile(api, "ggml-base.bin", params, main, &pool);
    engine->setDelegate(std::make_shared<Listening>());

    for (auto _ : state) {
        state.PauseTiming();
        std::vector<float> frames(static_cast<std::size_t>(audioSeconds) * samplesPerSecond, 0.01f);
        state.ResumeTiming();
        bool done = false;
        std::size_t segments = 0;
        engine->transcribe(std::move(frames), [&](whisper::TranscriptionResult result) {
            segments = std::get<std::vector<whisper::Segment>>(result).size();
            done = true;
        });
        while (!done) {
            if (main->drain() == 0) std::this_thread::yield();
        }
        benchmark::DoNotOptimize(segments);
    }
    state.counters["us_per_audio_second"] = benchmark::Counter(
        static_cast<double>(audioSeconds) * 1e-6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TranscribeToDeliveredCompletion)->Arg(10)->Arg(30)->Arg(600)->Arg(1800)->Unit(benchmark::kMillisecond)->UseRealTime();

#if TESSALOOM_HAVE_WHISPER
void BM_RealEngineTranscribeToDeliveredCompletion(benchmark::State& state) {
    const int audioSeconds = static_cast<int>(state.range(0));
    unaflow::TaskPool pool(2, "whisper.bench");
    auto api = whisper::makeWhisperApi();
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto params = std::make_shared<whisper::WhisperParams>(*api, whisper::WhisperSamplingStrategy::greedy);
    params->setTokenTimestamps(true);
    params->update([](whisper::WhisperFullParams& r) {
        r.n_threads = 1;
        r.print_progress = false;
    });
    auto engine = whisper::Whisper::fromData(api, whisper::testing::tinyWhisperModel(), params, main, &pool);
    engine->setDelegate(std::make_shared<Listening>());

    std::size_t segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<float> frames(static_cast<std::size_t>(audioSeconds) * samplesPerSecond, 0.01f);
        state.ResumeTiming();
        bool done = false;
        engine->transcribe(std::move(frames), [&](whisper::TranscriptionResult result) {
            segments = std::get<std::vector<whisper::Segment>>(result).size();
            done = true;
        });
        while (!done) {
            if (main->drain() == 0) std::this_thread::yield();
        }
    }
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["us_per_audio_second"] = benchmark::Counter(
        static_cast<double>(audioSeconds) * 1e-6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RealEngineTranscribeToDeliveredCompletion)->Arg(10)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
