/*
 * Drives the on-device caption middleware through a test store, with either a scripted recogniser
 * or whisper.cpp behind it. A test puts a model in place, attaches the middleware, dispatches a
 * start action and pumps the queues until the run has ended, then compares the stages and alerts
 * the store reduced and the files left on disk. Work passes between the store, the main queue and
 * background threads, so nothing can be checked before finish() or awaitEnd() has returned. Cancel
 * and replace tests park the recogniser at a gate to act at a known moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseKit/InMemorySafetyStorage.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Installation/LaunchAgentService.h"
#include "Modules/GenerateCaptions/GenerateCaptionsWhisperMiddleware.h"
#include "Modules/Root/AppServices.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/FakeServices.h"
#include "WhisperRunFixture.h"
#if TESSALOOM_HAVE_WHISPER
#include "whisper/TinyWhisperModel.h"
#endif


namespace {

using namespace whispertest;
using tessaloom::AppState;
using tessaloom::GenerateCaptionsWhisperMiddleware;
using tessaloom::WhisperModelType;
using Lines = std::vector<std::string>;

// Keeps the app state away from the real keychain, defaults and launch agent. Since removeItem
// does nothing, a file that disappears in these tests was not deleted through these services.
tessaloom::AppServices inMemoryServices() {
    tessaloom::AppServices services;
    services.keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    services.groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    services.launchAgent = std::make_shared<tessaloom::roottest::NoLaunchAgent>();
    services.removeItem = [](const std::filesystem::path&) {};
    return services;
}

class GenerateCaptionsWhisperMiddlewareTest : public WhisperRunFixture {
protected:
    // Accepts a null recogniser, which is how the tests model a build without one. The returned
    // middleware gives access to currentRun().
    std::shared_ptr<GenerateCaptionsWhisperMiddleware> attach(std::shared_ptr<whisper::WhisperApi> recogniser) {
        // One recogniser thread: the real one's figures are then the same on every machine.
        return unaflow::subscribe<GenerateCaptionsWhisperMiddleware>(
            test, GenerateCaptionsWhisperMiddleware::Environment{std::move(recogniser), main, pool, 1});
    }
    // Runs the store's queues and the recogniser's deliveries until the latest run has ended.
    void finish(const GenerateCaptionsWhisperMiddleware& middleware) {
        // The dispatched start has to be handled first, or currentRun() would not yet know the
        // run. It is null when the start failed, and the wait is then skipped.
        test.runUntilIdle();
        const auto run = middleware.currentRun();
        if (run) {
            while (!run->hasEnded()) {
                // Sleeps only when neither queue had anything to do, which means the run is busy
                // on another thread. The loop has no time limit, so a gate holding the run must be
                // released beforehand.
                if (test.runUntilIdle() + main->drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        // The order follows the path of a late report: the empty block waits for what was queued
        // on the progress queue before it, the drain runs what that put on main, and the last pump
        // lets the store reduce it.
        progressQueue->sync([] {});
        main->drain();
        test.runUntilIdle();
    }
    // Holds on to the run itself, because the middleware forgets a cancelled run and currentRun()
    // could no longer be used to wait for it.
    struct HeldRun {
        std::shared_ptr<GenerateCaptionsWhisperMiddleware> middleware;
        std::shared_ptr<tessaloom::WhisperTranscriptionRun> run;
        std::shared_ptr<whisper::FakeWhisperApi::Gate> gate;
    };
    // Starts a caption job whose recogniser waits before its second pass, and returns once it waits.
    HeldRun startRunHeldBeforeSecondPass() {
        installModel();
        api->setScript(helloWorldScript());
        // Passes count from zero, so 1 is the second. The gate is set before the dispatch,
        // otherwise the run could be past that point already.
        auto gate = api->blockBeforePass(1);
        auto middleware = attach(api);
        test.dispatch(tessaloom::Actions::GenerateWhisperCaptions{WhisperModelType::base, shortMedia()});
        test.runUntilIdle();
        auto run = middleware->currentRun();
        // Without a run nobody would reach the gate and the wait would not return. The null run is
        // handed back for the caller's ASSERT_NE to report.
        if (run) gate->waitUntilReached();
        return {std::move(middleware), std::move(run), std::move(gate)};
    }
    // Waits for a run that was stopped or replaced to end, then lets the latest run finish.
    void awaitEnd(const tessaloom::WhisperTranscriptionRun& run, const GenerateCaptionsWhisperMiddleware& middleware) {
        while (!run.hasEnded()) {
            if (test.runUntilIdle() + main->drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        finish(middleware);
    }
    // The stages and alerts the store reduced, as the run tests write them.
    Lines lines() const {
        Recorder recorder;
        // Start and cancel actions are left out, so the expected lists hold only what a run or a
        // failed start reported.
        for (const auto& logged : test.reducedActions()) {
            if (logged.value.is<tessaloom::Actions::UpdateGeneratingProgress>() || logged.value.is<unaflow::Actions::Error>()) {
                recorder.record(logged.value);
            }
        }
        return recorder.lines();
    }

    unaflow::XCTestStore<AppState> test{AppState(inMemoryServices())};
};

TEST_F(GenerateCaptionsWhisperMiddlewareTest, WithoutARecogniserAStartFailsAtOnce) {
    const auto middleware = attach(nullptr);
    test.dispatch(tessaloom::Actions::GenerateWhisperCaptions{WhisperModelType::base, shortMedia()});
    test.runUntilIdle();
    // The alert comes before the stage goes back to none, and no processingAudio appears because
    // no run is created.
    EXPECT_EQ(lines(), (Lines{"alert: on-device transcription is not available in this build", "none"}));
    EXPECT_EQ(middleware->currentRun(), nullptr);
}

TEST_F(GenerateCaptionsWhisperMiddlewareTest, ACaptionJobRunsEndToEndThroughTheStore) {
    installModel();
    api->setScript(helloWorldScript());
    const auto middleware = attach(api);
    test.dispatch(tessaloom::Actions::GenerateWhisperCaptions{WhisperModelType::base, shortMedia()});
    finish(*middleware);
    // The list is exact: the second 1.00 before finished is a report of its own and is expected.
    EXPECT_EQ(lines(), (Lines{"processingAudio", "generatingCaptions 0.50", "generatingCaptions 1.00",
                              "generatingCaptions 1.00", "finished"}));
    EXPECT_TRUE(fs::exists(srtFolder() / "whisper-speech.srt"));
}

TEST_F(GenerateCaptionsWhisperMiddlewareTest, CancelGeneratingStopsTheRunningWindowWithOneNone) {
    const auto [middleware, run, gate] = startRunHeldBeforeSecondPass();
    ASSERT_NE(run, nullptr);
    test.dispatch(tessaloom::Actions::CancelGenerating{});
    test.runUntilIdle();
    // Released only after the store has handled the cancel, so the recogniser goes on with the
    // stop already in force. Releasing earlier would let the run finish and write its file.
    gate->release();
    awaitEnd(*run, *middleware);
    EXPECT_EQ(lines(), (Lines{"processingAudio", "none"}));
    EXPECT_FALSE(fs::exists(srtFolder()));
}

TEST_F(GenerateCaptionsWhisperMiddlewareTest, TheStoresCancelAllStopsTheRunWithoutAWord) {
    const auto [middleware, run, gate] = startRunHeldBeforeSecondPass();
    ASSERT_NE(run, nullptr);
    test.store()->cancelAll();
    // Checked without pumping the store first: cancelAll() must drop the run before it returns. In
    // contrast to CancelGenerating, no none stage follows.
    EXPECT_EQ(middleware->currentRun(), nullptr);
    gate->release();
    awaitEnd(*run, *middleware);
    EXPECT_EQ(lines(), (Lines{"processingAudio"}));
    EXPECT_FALSE(fs::exists(srtFolder()));
}

TEST_F(GenerateCaptionsWhisperMiddlewareTest, ANewStartReplacesARunStillGoingWithoutAWordFromIt) {
    installModel();
    api->setScript(helloWorldScript());
    auto gate = api->blockBeforePass(0);
    const auto middleware = attach(api);
    test.dispatch(tessaloom::Actions::GenerateWhisperCaptions{WhisperModelType::base, shortMedia()});
    test.runUntilIdle();
    const auto first = middleware->currentRun();
    // Makes sure the first run is inside the recogniser before the second start arrives, so a
    // running job is replaced and not one still waiting to begin.
    gate->waitUntilReached();
    test.dispatch(tessaloom::Actions::GenerateWhisperCaptions{WhisperModelType::base, shortMedia()});
    test.runUntilIdle();
    gate->release();
    awaitEnd(*first, *middleware);
    const Lines all = lines();
    // Counts are used because the processing and progress lines are not pinned here. One finished
    // and no none mean the replaced run reported neither success nor cancellation.
    EXPECT_EQ(std::count(all.begin(), all.end(), "finished"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "none"), 0);
    EXPECT_EQ(all.back(), "finished");
}

#if TESSALOOM_HAVE_WHISPER
// The application's path with whisper.cpp itself and the tiny generated model in the store: the
// user's recording goes through the PCM conversion, the windows and the recogniser into an SRT file.
TEST_F(GenerateCaptionsWhisperMiddlewareTest, ARecordingBecomesAnSRTFileThroughTheRealRecogniser) {
    // Written to the path where the middleware looks for the base model, taking the place of
    // installModel().
    whisper::testing::writeTinyWhisperModel(tessaloom::WhisperModelsManager::modelURL(WhisperModelType::base));
    const auto middleware = attach(whisper::makeWhisperApi());
    test.dispatch(tessaloom::Actions::GenerateWhisperCaptions{WhisperModelType::base, shortMedia()});
    finish(*middleware);
    // The real recogniser reports 0.00 first, where the scripted one gives 0.50.
    EXPECT_EQ(lines(), (Lines{"processingAudio", "generatingCaptions 0.00", "generatingCaptions 1.00",
                              "generatingCaptions 1.00", "finished"}));
    std::ifstream srt(srtFolder() / "whisper-speech.srt");
    const std::string text{std::istreambuf_iterator<char>(srt), std::istreambuf_iterator<char>()};
    // The cues as the SRT writer lays them out: the recogniser's texts as they come, cues apart by
    // two empty lines.
    EXPECT_EQ(text, "1\n00:00:00,000 --> 00:00:01,000\n Hello world\n\n\n2\n00:00:01,500 --> 00:00:02,500\n again");
    EXPECT_TRUE(temporaryFiles().empty()) << "the PCM file is gone";
}

TEST_F(GenerateCaptionsWhisperMiddlewareTest, ADamagedModelInTheStoreIsReportedAndDeletedWithoutHarm) {
    const fs::path model = tessaloom::WhisperModelsManager::modelURL(WhisperModelType::base);
    // One middleware serves every damaged model, so each round also shows that a failed load does
    // not block the next start.
    const auto middleware = attach(whisper::makeWhisperApi());
    for (const auto& damaged : whisper::testing::damagedTinyModels()) {
        SCOPED_TRACE(damaged.name);
        // Without this, lines() would still contain the stages of the earlier rounds.
        test.clearReducedActions();
        // The previous round deleted the file, so it is written anew. The temporary stream closes
        // at the end of the statement, which puts all bytes in place before the dispatch.
        std::ofstream(model, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.bytes.data()), static_cast<std::streamsize>(damaged.bytes.size()));
        test.dispatch(tessaloom::Actions::GenerateWhisperCaptions{WhisperModelType::base, shortMedia()});
        finish(*middleware);
        EXPECT_EQ(lines(), (Lines{"processingAudio", "alert: " + whisper::WhisperError::modelLoadFailed().localizedDescription(), "none"}));
        EXPECT_FALSE(fs::exists(model));
    }
}
#endif

}  // namespace
