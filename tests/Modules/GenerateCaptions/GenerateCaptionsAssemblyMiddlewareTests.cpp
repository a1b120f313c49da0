/*
 * Runs remote caption generation against a loopback backend with a clock moved by hand, and checks
 * what the screens are told, which requests go out and which file is stored. A run asks for an
 * upload address, sends the media, creates a subtitles job and then polls it, with a wait before
 * each poll. Tests step through this by blocking until the run has entered a given wait and then
 * advancing the store's time. The remaining tests stop a run during the upload or a wait, through
 * the cancel action or the store itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/GenerateCaptions/GenerateCaptionsAssemblyMiddleware.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Platform/PlatformPaths.h"
#include "PollClock.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/API/BackendTestCase.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/TemporaryDirectory.h"
#include "UnaflowCore/runtime/TaskPool.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Middleware = GenerateCaptionsAssemblyMiddleware;
using platform::PlatformPaths;
using testsupport::BackendFault;

// Reads in binary mode so that comparisons are byte for byte. A file that can't be opened gives an
// empty string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GenerateCaptionsAssemblyMiddlewareTest : public BackendTestCase {
protected:
    // The redirection comes before any media file is made, so home() already points into the
    // test's temporary directory.
    void SetUp() override {
        BackendTestCase::SetUp();
        PlatformPaths::redirectForTesting(root_.path());
        middleware_ = unaflow::subscribe<Middleware>(test_, Middleware::Environment{clock_.sleep(), 64 * 1024});
    }
    // The redirection is static state and would otherwise carry over into the next test.
    void TearDown() override { PlatformPaths::resetRedirection(); }

    AppState signedIn() {
        AppState state(services_.services());
        state.userForm.save(User(backend().tokenFor(ann), User::Id{ann}, "Ann", {}));
        return state;
    }

    // The stream is a temporary, so it is flushed and closed at the end of its statement and the
    // file is complete when the path is returned.
    fs::path mediaFile(const std::string& name) {
        const auto path = PlatformPaths::home() / name;
        std::ofstream(path, std::ios::binary) << "media bytes";
        return path;
    }

    // Dispatches the request and returns its task, to wait for its end.
    unaflow::TaskHandle start(const fs::path& file, ModelLanguageType language = ModelLanguageType::de) {
        // The store must run until idle before the task is fetched, because the middleware starts
        // the run only in response to the action.
        test_.dispatch(Actions::GenerateAssemblyCaptions{language, CloudModelType::regular, file});
        test_.runUntilIdle();
        return middleware_->runningTask(Middleware::Run::remoteTranscription);
    }
    void cancel() {
        test_.dispatch(Actions::CancelGenerating{});
        test_.runUntilIdle();
    }
    // Waiting for the task is not enough: the actions it sent last must still be reduced before
    // the state and reports() show them.
    void finish(const unaflow::TaskHandle& task) {
        task.wait();
        test_.runUntilIdle();
    }

    // What the screens saw, in order: the stages and the generation's failures.
    std::vector<std::string> reports() const {
        std::vector<std::string> seen;
        for (const auto& logged : test_.reducedActions()) {
            if (const auto* progress = logged.value.as<Actions::UpdateGeneratingProgress>()) {
                // Stages these tests don't expect fall back to their description, so a stray one
                // shows up by name in the failed comparison.
                const auto& stage = progress->stage;
                seen.push_back(stage.as<GeneratingStage::Finished>()             ? "finished"
                               : stage.as<GeneratingStage::GeneratingAssembly>() ? "generatingAssembly"
                               : stage.as<GeneratingStage::None>()               ? "none"
                                                                                 : stage.description());
            } else if (const auto* error = logged.value.as<unaflow::Actions::Error>()) {
                // Checked for each error in the log, so a test that calls reports() also fails
                // when an error is addressed to another flow.
                EXPECT_EQ(error->id, unaflow::AnyHashable(GenerateCaptionsFlow::id()));
                seen.push_back("Error: " + error->localizedDescription());
            }
        }
        return seen;
    }

    // The path is matched as a prefix: "/api/v1/subtitles_jobs/" with the final slash counts polls
    // of any job id.
    std::size_t count(const std::string& method, const std::string& prefix) const { return requestCount(method, prefix); }

    // The order of these members matters. The store is built from signedIn(), which reads the
    // services, and the clock takes its timer from the store. Destruction runs the other way, so
    // the middleware reference goes first and the directory last.
    testsupport::TemporaryDirectory root_;
    roottest::FakeServices services_;
    unaflow::XCTestStore<AppState> test_{signedIn()};
    testing::PollClock clock_{test_.store()->runtime().timer};
    std::shared_ptr<Middleware> middleware_;
};

TEST_F(GenerateCaptionsAssemblyMiddlewareTest, TakesOnlyItsTwoActions) {
    EXPECT_EQ(middleware_->actionTypes(),
              (unaflow::actionTypesOf<Actions::GenerateAssemblyCaptions, Actions::CancelGenerating>()));
}

TEST_F(GenerateCaptionsAssemblyMiddlewareTest, RunEndsFinishedWithTheStoredFile) {
    const auto task = start(mediaFile("interview.final.mov"));
    EXPECT_EQ(test_.state()->generateCaptionsForm.progress, GeneratingStage::generatingAssembly());
    // Waits are counted from the clock's start. The first comes before any poll; five seconds
    // release it, the first poll finds the job unfinished and the run enters wait 2. The next five
    // seconds lead to the second poll, which ends the run.
    ASSERT_TRUE(clock_.waitForWaits(1));
    test_.advance(5s);
    ASSERT_TRUE(clock_.waitForWaits(2));
    test_.advance(5s);
    finish(task);

    EXPECT_EQ(reports(), (std::vector<std::string>{"generatingAssembly", "finished"}));
    const auto transcript = fileText(testsupport::TestBackend::defaultFixtures() / "transcript.srt");
    // The stored name keeps only what precedes the first dot: "interview.final.mov" becomes
    // "interview.srt".
    const auto srt = captions::SRTConverter::srtFilesDirectory() / "interview.srt";
    EXPECT_EQ(test_.state()->generateCaptionsForm.progress,
              GeneratingStage::finished(CaptionsInfo{std::nullopt, transcript, srt}));
    EXPECT_EQ(test_.state()->generateCaptionsForm.selectedLanguage, ModelLanguageType::de);
    EXPECT_EQ(fileText(srt), transcript);
}

TEST_F(GenerateCaptionsAssemblyMiddlewareTest, FailuresAreOneAlertAndTheStageNone) {
    {
        SCOPED_TRACE("the backend's failed job");
        // Every media file has the same content, so the name alone makes the backend fail this
        // job.
        const auto task = start(mediaFile("fail-take.wav"));
        ASSERT_TRUE(clock_.waitForWaits(1));
        test_.advance(5s);
        ASSERT_TRUE(clock_.waitForWaits(2));
        test_.advance(5s);
        finish(task);
        EXPECT_EQ(reports(), (std::vector<std::string>{"generatingAssembly", "Error: The audio could not be transcribed.",
                                                       "none"}));
        // One error action raises the alert in both forms.
        EXPECT_TRUE(test_.state()->generateCaptionsForm.alert.isPresented());
        EXPECT_TRUE(test_.state()->selectFileForm.alert.isPresented());
        EXPECT_EQ(count("GET", "/api/v1/subtitles_jobs/"), 2u) << "no poll after the error";
    }
    {
        SCOPED_TRACE("no upload address");
        // The blocks share one store, clock and backend. Only the action log is cleared, so
        // reports() covers this run alone while wait counts and recorded requests go on.
        test_.clearReducedActions();
        // An empty path fails before the first poll wait, so the run can be finished without
        // moving the clock.
        finish(start(fs::path()));
        EXPECT_EQ(reports(), (std::vector<std::string>{"generatingAssembly", "Error: Can't send audio", "none"}));
    }
    {
        SCOPED_TRACE("an error without text");
        test_.clearReducedActions();
        const auto task = start(mediaFile("take.wav"));
        // The failed job used waits 1 and 2 and the empty path none, so this run's first wait is
        // number 3.
        ASSERT_TRUE(clock_.waitForWaits(3));
        test_.advance(5s);
        ASSERT_TRUE(clock_.waitForWaits(4));
        // The loop has no early exit on purpose of the result it needs: the last match is the
        // current job, since the failed job's polls are recorded earlier. Reaching wait 4 ensures
        // that this job has been polled once.
        std::string jobPath;
        for (const auto& recorded : backend().requests()) {
            if (recorded.method == "GET" && recorded.path.starts_with("/api/v1/subtitles_jobs/")) jobPath = recorded.path;
        }
        // The id is the part after the last slash, so a path ending in "/7" gives 7; the planted
        // answer must describe the same job.
        const auto id = std::stoll(jobPath.substr(jobPath.rfind('/') + 1));
        const auto plain = "http://127.0.0.1:" + std::to_string(backend().port()) + "/files/subtitles/1.srt";
        // The job is reported as completed, so the failure comes from the file's address and not
        // from the job's status. It is planted between the first and second poll.
        backend().injectFault(
            "GET", jobPath,
            BackendFault::answer(200, nlohmann::json{{"subtitles_job",
                                                      {{"id", id},
                                                       {"language_code", "de"},
                                                       {"assembly_type", "nano"},
                                                       {"transcribe_by_word", false},
                                                       {"retry_count", 0},
                                                       {"status", "completed"},
                                                       {"subtitles_file", {{"id", 9}, {"signed_url", plain}}}}}}
                                          .dump()));
        test_.advance(5s);
        finish(task);
        // The refused address has no text of its own; the alert must still say something.
        EXPECT_EQ(reports(), (std::vector<std::string>{"generatingAssembly",
                                                       "Error: Some error occurred. Please try again later", "none"}));
    }
}

TEST_F(GenerateCaptionsAssemblyMiddlewareTest, CancelDuringTheUploadStopsItAndReportsOnlyNone) {
    backend().injectFault("POST", "/api/v1/temp_attachments",
                          BackendFault::stall(R"({"attachment":{"public_url":"https://x/y","presigned_url":"https://x/z"}})", 10));
    const auto task = start(mediaFile("take.wav"));
    // Makes sure the upload request is really under way; an earlier cancel could hit the run
    // before it sent anything.
    ASSERT_TRUE(backend().waitForStall());
    cancel();
    finish(task);
    // Released only after the run has ended, which shows that the cancel stopped it and not a late
    // answer.
    backend().releaseStalls();
    // Would wake any poll wait left behind, whose reports or requests would then break the checks
    // below.
    test_.advance(60s);

    EXPECT_EQ(reports(), (std::vector<std::string>{"generatingAssembly", "none"}));
    EXPECT_EQ(count("POST", "/api/v1/subtitles_jobs"), 0u);
    EXPECT_EQ(test_.state()->generateCaptionsForm.progress, GeneratingStage::none());
    EXPECT_FALSE(test_.state()->generateCaptionsForm.alert.isPresented());
}

TEST_F(GenerateCaptionsAssemblyMiddlewareTest, CancelWhileAPollWaitsShowsTheCancellationThenNothingMore) {
    const auto task = start(mediaFile("take.wav"));
    ASSERT_TRUE(clock_.waitForWaits(1));
    cancel();
    finish(task);
    test_.advance(30s);

    // The first "none" answers the cancel action itself. The interrupted wait then fails with the
    // cancellation error, and the run's failure path adds its own alert and a second "none".
    EXPECT_EQ(reports(), (std::vector<std::string>{"generatingAssembly", "none", "Error: The operation was cancelled.",
                                                   "none"}));
    EXPECT_EQ(count("GET", "/api/v1/subtitles_jobs/"), 0u);
}

TEST_F(GenerateCaptionsAssemblyMiddlewareTest, ARunOnAPoolOfItsOwnIsStoppedByTheStoresCancelAllWithoutAWord) {
    backend().injectFault("POST", "/api/v1/temp_attachments",
                          BackendFault::stall(R"({"attachment":{"public_url":"https://x/y","presigned_url":"https://x/z"}})", 10));
    // Declared before the store and the middleware so that it is destroyed after them; the
    // middleware's environment holds a pointer to it.
    unaflow::TaskPool pool;
    unaflow::XCTestStore<AppState> own{signedIn()};
    // No sleep function is supplied, as this run is stopped before its first poll wait.
    const auto middleware = unaflow::subscribe<Middleware>(own, Middleware::Environment{{}, 64 * 1024, &pool});
    own.dispatch(Actions::GenerateAssemblyCaptions{ModelLanguageType::de, CloudModelType::regular, mediaFile("take.wav")});
    own.runUntilIdle();
    ASSERT_TRUE(backend().waitForStall());

    own.store()->cancelAll();
    // Returns while the stall is still held, so the store's cancellation must have reached a task
    // on a pool that isn't its own.
    pool.waitForAll();  // the upload ran on this pool and has ended
    backend().releaseStalls();
    own.runUntilIdle();

    // Unlike the cancel action, cancelAll reports no stage: the only one logged is the
    // generatingAssembly from the start.
    std::size_t stages = 0;
    for (const auto& logged : own.reducedActions()) {
        if (const auto* progress = logged.value.as<Actions::UpdateGeneratingProgress>()) {
            ++stages;
            EXPECT_TRUE(progress->stage.as<GeneratingStage::GeneratingAssembly>()) << progress->stage.description();
        }
        EXPECT_FALSE(logged.value.is<unaflow::Actions::Error>());
    }
    EXPECT_EQ(stages, 1u);
    EXPECT_EQ(count("POST", "/api/v1/subtitles_jobs"), 0u);
}

TEST_F(GenerateCaptionsAssemblyMiddlewareTest, CancelWithoutARunStillReportsNone) {
    // With no run to stop, the action still resets the stage and sends nothing to the backend.
    cancel();
    EXPECT_EQ(reports(), std::vector<std::string>{"none"});
    EXPECT_TRUE(backend().requests().empty());
}

}  // namespace
}  // namespace tessaloom
