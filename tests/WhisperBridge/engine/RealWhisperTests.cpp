// The bridge over the real whisper.cpp, with the tiny generated model: loading, what a run delivers
// and in which order, cancelling, refusing a second run, and damaged model files. One thread per
// recogniser run keeps the figures the same on every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <utility>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "WhisperBridge/Whisper.h"
#include "WhisperBridge/WhisperDelegate.h"
#include "tests/support/TemporaryDirectory.h"
#include "whisper/TinyWhisperModel.h"

namespace {

using namespace whisper;
using Log = std::vector<std::string>;

std::vector<float> audioSeconds(int count) {
    // A quiet tone: the tiny model ignores the audio, but the mel code gets something to chew.
    std::vector<float> samples(static_cast<std::size_t>(count) * 16000);
    // The sign flips every 20 samples, so a full period is 40 samples: a 400 Hz square wave at
    // 16000 samples a second.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 == 0 ? 0.05f : -0.05f;
    return samples;
}

// The script repeated for every window of `seconds` of audio.
std::vector<Segment> expectedSegments(int seconds) {
    std::vector<Segment> out;
    // A window opens every 30 seconds while audio is left: 4 seconds give one window, 64 give
    // three (at 0, 30 and 60), and exactly 60 would give two, since 60 < 60 is false.
    for (int window = 0; window * 30 < seconds; ++window) {
        for (const auto& s : whisper::testing::tinyModelScript()) {
            Segment segment;
            // Script times count from the start of their window, so the third window (index 2)
            // adds 60000 ms to both ends. The tokens stay empty here.
            segment.startTime = window * 30000 + s.startMs;
            segment.endTime = window * 30000 + s.endMs;
            segment.text = s.text;
            out.push_back(segment);
        }
    }
    return out;
}

// Each delegate call as a line, marked when it did not arrive on the thread that drains the main
// executor.
class ThreadCheckingDelegate final : public WhisperDelegate {
public:
    using WhisperDelegate::whisper;
    // The log is held by reference and must outlive every call to this delegate. Tests write their
    // own lines to the same log, which puts delegate calls and handlers into one order.
    ThreadCheckingDelegate(Log& log, std::thread::id mainThread) : log_(log), main_(mainThread) {}
    std::function<void()> onFirstSegments;

    // The cast cuts the fraction off instead of rounding, so 0.468 is logged as 46.
    void whisper(Whisper&, double progress) override { add("progress " + std::to_string(static_cast<int>(progress * 100))); }
    void whisper(Whisper&, const std::vector<Segment>& segments, int index) override {
        add("new " + std::to_string(segments.size()) + " at " + std::to_string(index));
        // std::exchange empties the member before the callback runs, so it fires for the first
        // batch only, whatever the callback itself sets off.
        if (onFirstSegments) std::exchange(onFirstSegments, nullptr)();
    }
    void whisper(Whisper&, const std::vector<Segment>& segments) override {
        add("complete " + std::to_string(segments.size()));
    }
    void whisper(Whisper&, const WhisperError& error) override {
        // Cancelling gets a fixed word; any other error brings its own text, so an unexpected
        // failure can be read straight from a log mismatch.
        add(error == WhisperError::cancelled() ? "error cancelled" : "error " + error.localizedDescription());
    }

private:
    // The mark changes the line itself, so an exact comparison of the log also checks the thread.
    // Lines that a test pushes directly get no such check.
    void add(std::string line) { log_.push_back(std::this_thread::get_id() == main_ ? line : line + " (off main)"); }
    Log& log_;
    std::thread::id main_;
};

class RealWhisper : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so oneThread() is not
        // reached with a null api to dereference.
        ASSERT_NE(api, nullptr) << "this build compiled the whisper.cpp adapter";
        modelFile = folder.path() / "ggml-tiny.bin";
        whisper::testing::writeTinyWhisperModel(modelFile);
    }

    // Each call builds a separate record, so a setting changed for one engine does not leak into
    // another.
    std::shared_ptr<WhisperParams> oneThread() {
        auto params = std::make_shared<WhisperParams>(*api, WhisperSamplingStrategy::greedy);
        params->update([](WhisperFullParams& r) {
            r.n_threads = 1;
            r.print_progress = false;
            r.print_timestamps = false;
        });
        params->setTokenTimestamps(true);
        return params;
    }
    // The engine gets the pool to work on and main for its callbacks. Callbacks queued on main
    // wait until the test drains it, normally through runMainUntil().
    std::shared_ptr<Whisper> load() { return Whisper::fromFile(api, modelFile, oneThread(), main, &pool); }

    template <class Predicate>
    void runMainUntil(Predicate done) {
        // Draining happens on the calling thread, so the callbacks run there too, and the short
        // sleep comes only when there was nothing to run. The loop has no time limit: the
        // condition must be one that the queued work is sure to make true.
        while (!done()) {
            if (main->drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Turns the asynchronous call into a blocking one. The handler may capture the local result by
    // reference because the function does not return before the handler has filled it.
    TranscriptionResult transcribe(Whisper& engine, int seconds) {
        std::optional<TranscriptionResult> result;
        engine.transcribe(audioSeconds(seconds), [&](TranscriptionResult r) { result = std::move(r); });
        runMainUntil([&] { return result.has_value(); });
        return std::move(*result);
    }

    // Engines receive this pool by address, so it has to outlive them; engines held in a test's
    // locals are released before the fixture's members go. With a single thread, tasks run one
    // after another, which lets a test hold a run back by occupying that thread.
    unaflow::TaskPool pool{1, "whisper.engine.tests"};
    std::shared_ptr<WhisperApi> api = makeWhisperApi();
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();
    testsupport::TemporaryDirectory folder;
    std::filesystem::path modelFile;
};

void expectSegments(const TranscriptionResult& result, const std::vector<Segment>& expected) {
    // The kind and the size are checked first because the lines below would otherwise throw or
    // read past the end of the expected list. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    ASSERT_TRUE(std::holds_alternative<std::vector<Segment>>(result));
    const auto& segments = std::get<std::vector<Segment>>(result);
    ASSERT_EQ(segments.size(), expected.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i].text, expected[i].text);
        EXPECT_EQ(segments[i].startTime, expected[i].startTime);
        EXPECT_EQ(segments[i].endTime, expected[i].endTime);
        // The expected segments carry no tokens, so all that is asked is that the recogniser
        // delivered some.
        EXPECT_FALSE(segments[i].tokens.empty());
    }
}

TEST_F(RealWhisper, AModelLoadedFromAFileOrFromMemoryTranscribesItsScript) {
    using whisper::testing::TinyModelWeights;
    const auto quantised = folder.path() / "ggml-tiny-q8_0.bin";
    whisper::testing::writeTinyWhisperModel(quantised, TinyModelWeights::q8_0);
    struct Case {
        const char* name;
        std::shared_ptr<Whisper> engine;
    };
    // All three engines are loaded before the first one runs, and they live until the loop ends,
    // so they share the single pool thread. Four seconds of audio is one window for each.
    for (const Case& row : {Case{"file", load()},
                            Case{"memory", Whisper::fromData(api, whisper::testing::tinyWhisperModel(), oneThread(), main, &pool)},
                            Case{"quantised file", Whisper::fromFile(api, quantised, oneThread(), main, &pool)}}) {
        SCOPED_TRACE(row.name);
        expectSegments(transcribe(*row.engine, 4), expectedSegments(4));
    }
}

TEST_F(RealWhisper, ProgressSegmentsAndCompletionArriveInOrderOnTheMainExecutor) {
    auto engine = load();
    Log log;
    // runMainUntil() drains on the test's own thread, so this thread's id is the one that counts
    // as main.
    engine->setDelegate(std::make_shared<ThreadCheckingDelegate>(log, std::this_thread::get_id()));
    std::optional<TranscriptionResult> result;
    // The length sets the percentages below: 30 of 64 seconds is 46.875, logged as 46, and 60 of
    // 64 is 93.75, logged as 93. Three windows with two script segments each make six.
    engine->transcribe(audioSeconds(64), [&](TranscriptionResult r) {
        log.push_back("completion");
        result = std::move(r);
    });
    runMainUntil([&] { return result.has_value(); });
    expectSegments(*result, expectedSegments(64));
    // Three windows of 30, 30 and 4 seconds: the recogniser reports its progress before each and
    // at the end, each segment as soon as it is decoded, then the whole result.
    EXPECT_EQ(log, (Log{"progress 0", "new 1 at 0", "new 1 at 1", "progress 46", "new 1 at 2", "new 1 at 3", "progress 93",
                        "new 1 at 4", "new 1 at 5", "progress 100", "complete 6", "completion"}));
}

TEST_F(RealWhisper, ACancelBeforeTheRunStartsStopsItBeforeAnyWindow) {
    auto engine = load();
    Log log;
    engine->setDelegate(std::make_shared<ThreadCheckingDelegate>(log, std::this_thread::get_id()));
    // The pool's only thread is busy, so the run waits in line while the cancel is recorded.
    std::promise<void> letGo;
    auto busy = unaflow::spawnTask(pool, [gate = letGo.get_future().share()](std::stop_token) { gate.wait(); });
    std::optional<TranscriptionResult> result;
    engine->transcribe(audioSeconds(64), [&](TranscriptionResult r) { result = std::move(r); });
    engine->cancel([&] { log.push_back("cancel handler"); });
    // The thread has to be released before main is drained in a loop: while it waits at the gate
    // the run cannot finish, and the loop would not end.
    letGo.set_value();
    runMainUntil([&] { return result.has_value(); });
    ASSERT_TRUE(std::holds_alternative<WhisperError>(*result));
    EXPECT_EQ(std::get<WhisperError>(*result), WhisperError::cancelled());
    // The whole log is compared, so this also shows what is absent: no segment, no later progress
    // and no completed result. The cancel handler comes before the delegate hears of the error.
    EXPECT_EQ(log, (Log{"progress 0", "cancel handler", "error cancelled"}));
    EXPECT_FALSE(engine->inProgress());
}

TEST_F(RealWhisper, ACancelDuringTheRunStopsItAtTheNextWindow) {
    auto engine = load();
    Log log;
    auto delegate = std::make_shared<ThreadCheckingDelegate>(log, std::this_thread::get_id());
    bool handled = false;
    // The callback runs on the main thread while the pool thread may still be decoding. It
    // captures the engine by reference; a copied shared pointer would make the engine, its
    // delegate and the callback keep each other alive until the callback had fired.
    delegate->onFirstSegments = [&] { engine->cancel([&] { handled = true; }); };
    engine->setDelegate(delegate);
    std::optional<TranscriptionResult> result;
    // The long audio leaves many windows to go when the first segment is reported, so the cancel
    // meets a run that is still at work.
    engine->transcribe(audioSeconds(300), [&](TranscriptionResult r) { result = std::move(r); });
    runMainUntil([&] { return result.has_value(); });
    ASSERT_TRUE(std::holds_alternative<WhisperError>(*result));
    EXPECT_EQ(std::get<WhisperError>(*result), WhisperError::cancelled());
    EXPECT_TRUE(handled);
    // The error must be the last thing the delegate hears: no segment or progress may trail in
    // after it.
    EXPECT_EQ(log.back(), "error cancelled");
    // Ten windows would give twenty segments; the run stopped long before.
    EXPECT_LT(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("new "); }), 20);
    // The instance is free again, and the next run goes through.
    expectSegments(transcribe(*engine, 4), expectedSegments(4));
}

TEST_F(RealWhisper, ASecondRunIsRefusedWhileOneRunsAndTheFirstCompletes) {
    auto engine = load();
    std::optional<TranscriptionResult> first, second;
    engine->transcribe(audioSeconds(64), [&](TranscriptionResult r) { first = std::move(r); });
    // Main has not been drained at this point, so the refusal checked below cannot have come
    // through the main executor.
    engine->transcribe(audioSeconds(4), [&](TranscriptionResult r) { second = std::move(r); });
    ASSERT_TRUE(second.has_value()) << "refused at once, on the caller's thread";
    EXPECT_EQ(std::get<WhisperError>(*second), WhisperError::instanceBusy());
    runMainUntil([&] { return first.has_value(); });
    expectSegments(*first, expectedSegments(64));
}

TEST_F(RealWhisper, DamagedModelFilesAreLoadFailuresAndNeverReachTheLibrary) {
    for (const auto& damaged : whisper::testing::damagedTinyModels()) {
        SCOPED_TRACE(damaged.name);
        const auto path = folder.path() / "damaged.bin";
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the file is loaded. Every case reuses the same name, and truncating removes the
        // tail of a longer earlier one.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.bytes.data()), static_cast<std::streamsize>(damaged.bytes.size()));
        try {
            Whisper::fromFile(api, path, oneThread(), main, &pool);
            // Reached only when nothing was thrown. The failure is not fatal, so the load from
            // memory and the remaining cases are still tried; an exception of another type would
            // end the test.
            ADD_FAILURE() << "loaded from a file";
        } catch (const WhisperError& error) {
            EXPECT_EQ(error, WhisperError::modelLoadFailed());
        }
        try {
            Whisper::fromData(api, damaged.bytes, oneThread(), main, &pool);
            ADD_FAILURE() << "loaded from memory";
        } catch (const WhisperError& error) {
            EXPECT_EQ(error, WhisperError::modelLoadFailed());
        }
    }
}

}  // namespace
