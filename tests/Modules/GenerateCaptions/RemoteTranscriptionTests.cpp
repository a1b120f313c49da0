/*
 * Runs RemoteTranscription::run against the test backend, from the upload of the media to the
 * stored subtitles file, and checks the requests sent, the waits begun and the files left on disk.
 * Each test starts a Running, which holds the run's thread. A test that gets as far as polling
 * waits until a poll wait is on the timer, then moves the manual clock past it to let the next
 * read happen. Order matters: an answer meant for the next read has to be injected while the run
 * sits in a wait, before the clock moves. Running::result() then joins the thread and hands over
 * the captions or the failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "API/errors/APIError.h"
#include "API/errors/TransportError.h"
#include "BaseKit/CustomError.h"
#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "Modules/GenerateCaptions/RemoteTranscription.h"
#include "Platform/PlatformPaths.h"
#include "PollClock.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "tests/API/BackendTestCase.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PlatformPaths;
using testsupport::BackendFault;

// Binary mode keeps line ends and stray bytes as they are, so comparisons are byte for byte. A
// file that can't be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run on a thread of its own, as the middleware's task runs it.
class Running {
public:
    // The arguments are moved into the thread's closure, so temporaries passed by a test live as
    // long as the run does. Only the cap test passes its own maximumBytes.
    Running(Actions::GenerateAssemblyCaptions request, std::string token, RemoteTranscription::Sleep sleep,
            std::int64_t maximumBytes = RemoteTranscription::maximumSubtitlesFileBytes)
        : thread_([this, request = std::move(request), token = std::move(token), sleep = std::move(sleep),
                   maximumBytes](std::stop_token stop) {
              try {
                  result_ = RemoteTranscription::run(request, token, sleep, maximumBytes, stop);
              } catch (...) {
                  // An exception that left the thread function would end the whole process through
                  // std::terminate, so it is kept here for result() to rethrow on the test's
                  // thread.
                  error_ = std::current_exception();
              }
          }) {}

    // Only asks the run to stop and returns at once; the outcome still has to be fetched with
    // result().
    void cancel() { thread_.request_stop(); }
    // Waits for the end; the result, or the failure rethrown.
    CaptionsInfo result() {
        // The join also makes the thread's writes to result_ and error_ visible here, which is why
        // neither needs a lock. Call result() once per run: a second join on the same thread
        // throws std::system_error.
        thread_.join();
        if (error_) std::rethrow_exception(error_);
        return *result_;
    }

private:
    std::optional<CaptionsInfo> result_;
    std::exception_ptr error_;
    // Being last also makes it the first member destroyed: when an ASSERT leaves a test early, the
    // jthread requests a stop and joins while result_ and error_ still exist.
    std::jthread thread_;  // last: starts once the rest exists
};

// Redirects the platform folders into a temporary directory for each test, and keeps the manual
// clock, the poll waits and the user's token that the runs share.
class RemoteTranscriptionTest : public BackendTestCase {
protected:
    void SetUp() override {
        BackendTestCase::SetUp();
        PlatformPaths::redirectForTesting(root_.path());
    }
    void TearDown() override { PlatformPaths::resetRedirection(); }

    fs::path mediaFile(const std::string& name) {
        const auto path = PlatformPaths::home() / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the run finds a complete file.
        std::ofstream(path, std::ios::binary) << "RIFF media bytes of " << name;
        return path;
    }
    Actions::GenerateAssemblyCaptions request(const fs::path& file) {
        return {ModelLanguageType::de, CloudModelType::regular, file};
    }

    // Copies the recorded requests with this method whose path starts with the prefix, in recorded
    // order; jobPath() relies on that order to take the latest read.
    std::vector<testsupport::RecordedRequest> sent(const std::string& method, const std::string& prefix) const {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& recorded : backend().requests()) {
            if (recorded.method == method && recorded.path.starts_with(prefix)) found.push_back(recorded);
        }
        return found;
    }
    std::size_t jobReads() const { return sent("GET", "/api/v1/subtitles_jobs/").size(); }
    // The job's path, known once it has been read.
    std::string jobPath() const { return sent("GET", "/api/v1/subtitles_jobs/").back().path; }
    // Cuts the fixed prefix off the path, so "/api/v1/subtitles_jobs/7" gives "7". At least one
    // read must have been recorded, since jobPath() calls back() on the list; tests call
    // toSecondWait() first.
    std::string jobId() const { return jobPath().substr(std::string("/api/v1/subtitles_jobs/").size()); }

    // Lets the first poll read the job (it is then "processing") and waits for the second wait.
    void toSecondWait() {
        // Moving the clock before the wait is on the timer would not count towards it, and the run
        // would then sit in a wait that nobody ends.
        ASSERT_TRUE(clock_.waitForWaits(1));
        clockSource_->advance(5s);
        // The second wait begins only after the first read was answered, so from here jobId()
        // works and the answer to the second read can still be replaced.
        ASSERT_TRUE(clock_.waitForWaits(2));
    }

    // A completed job whose subtitles file is at `address`.
    std::string completedJob(const std::string& address) const {
        // The id is taken from the recorded path and sent as a JSON number, so the answer names
        // the very job being polled.
        return nlohmann::json{{"subtitles_job",
                               {{"id", std::stoll(jobId())},
                                {"language_code", "de"},
                                {"assembly_type", "nano"},
                                {"transcribe_by_word", false},
                                {"retry_count", 0},
                                {"status", "completed"},
                                {"subtitles_file", {{"id", 9}, {"signed_url", address}}}}}}
            .dump();
    }

    bool leftoverDownloads() const {
        std::error_code error;
        // With the error code overload a folder that does not exist gives an end iterator instead
        // of an exception, so the loop is skipped and nothing counts as left over.
        for (const auto& entry : fs::directory_iterator(PlatformPaths::temporary(), error)) {
            if (entry.path().filename().string().starts_with("subtitles-")) return true;
        }
        return false;
    }

    testsupport::TemporaryDirectory root_;
    // Must stay above clock_, whose timer is created from it.
    std::shared_ptr<unaflow::ManualClock> clockSource_ = std::make_shared<unaflow::ManualClock>();
    testing::PollClock clock_{unaflow::Timer::create(clockSource_)};
    const std::string token_ = backend().tokenFor(ann);
};

TEST_F(RemoteTranscriptionTest, JobIsReadEveryFiveSecondsUntilItsFileIsStoredAsFetched) {
    const auto file = mediaFile("interview.final.mov");
    Running run(request(file), token_, clock_.sleep());

    // The upload and the job's creation come before the first wait, so once that wait has begun
    // both requests are on record and can be checked without a race.
    ASSERT_TRUE(clock_.waitForWaits(1));
    const auto uploads = sent("PUT", "/storage/");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].body, readFile(file)) << "the media goes up unchanged";
    const auto creations = sent("POST", "/api/v1/subtitles_jobs");
    ASSERT_EQ(creations.size(), 1u);
    const auto job = nlohmann::json::parse(creations[0].body);
    EXPECT_EQ(job["language_code"], "de");
    EXPECT_EQ(job["assembly_type"], "nano");
    EXPECT_EQ(job["transcribe_by_word"], false);
    EXPECT_EQ(creations[0].header("Authorization"), token_);

    // Splitting the five seconds into 4 and 1 shows that the read is not made early and that it
    // comes once exactly five are over.
    clockSource_->advance(4s);
    EXPECT_EQ(jobReads(), 0u) << "no read before the first five seconds are over";
    clockSource_->advance(1s);
    ASSERT_TRUE(clock_.waitForWaits(2));
    EXPECT_EQ(jobReads(), 1u) << "queued, then processing";
    clockSource_->advance(5s);

    const auto result = run.result();
    EXPECT_EQ(jobReads(), 2u);
    // Two waits for two reads: the second read finds the job completed, so no third wait begins.
    EXPECT_EQ(clock_.waits(), (std::vector<unaflow::Clock::duration>{5s, 5s}));
    // The name is cut at its first dot: "interview.final.mov" becomes "interview.srt", not
    // "interview.final.srt".
    EXPECT_EQ(result.srtFileURL, captions::SRTConverter::srtFilesDirectory() / "interview.srt");
    const auto transcript = readFile(testsupport::TestBackend::defaultFixtures() / "transcript.srt");
    EXPECT_EQ(readFile(result.srtFileURL), transcript);
    EXPECT_EQ(result.captions, transcript) << "counted from 1 already";
    EXPECT_FALSE(result.originalSubtitles);
    EXPECT_FALSE(leftoverDownloads());
}

TEST_F(RemoteTranscriptionTest, FileNumberedFromZeroIsStoredAsFetchedAndShownFromOne) {
    Running run(request(mediaFile("take.wav")), token_, clock_.sleep());
    toSecondWait();
    const std::string zeroBased = "0\n00:00:00,000 --> 00:00:01,000\nHi\n\n1\n00:00:01,000 --> 00:00:02,000\nThere\n";
    // Replaces the subtitles file itself, not the job's answer; the job still completes as usual
    // on the second read.
    backend().injectFault("GET", "/files/subtitles/" + jobId() + ".srt",
                          BackendFault::answer(200, zeroBased, "application/x-subrip"));
    clockSource_->advance(5s);

    const auto result = run.result();
    // The two results differ on purpose: the stored file keeps cues 0 and 1, while the captions
    // handed on count 1 and 2.
    EXPECT_EQ(readFile(result.srtFileURL), zeroBased);
    EXPECT_EQ(result.captions, "1\n00:00:00,000 --> 00:00:01,000\nHi\n\n2\n00:00:01,000 --> 00:00:02,000\nThere\n");
}

// A file the editor could not read fails the job with the reader's words, and nothing is kept for an
// editor to open.
TEST_F(RemoteTranscriptionTest, SubtitlesThatDoNotDecodeFailTheJobNamingTheLineAndTheRule) {
    struct Case {
        const char* name;
        std::string file;
        captions::SubtitlesCodingError expected;
        std::string says;
    };
    const std::vector<Case> cases{
        {"an inverted cue", "1\n00:00:00,000 --> 00:00:01,000\nHi\n\n2\n00:00:05,000 --> 00:00:04,000\nThere\n",
         captions::SubtitlesCodingError::invalidTime(5), "line 6 should hold one time range"},
        {"no time line", "1\nHi there\n", captions::SubtitlesCodingError::invalidTime(1), "line 2 should hold one time range"},
        {"bytes that are not UTF-8", "1\n00:00:00,000 --> 00:00:01,000\nH\xff\xfei\n",
         captions::SubtitlesCodingError::invalidEncoding(), "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Running run(request(mediaFile("take.wav")), token_, clock_.sleep());
        toSecondWait();
        backend().injectFault("GET", "/files/subtitles/" + jobId() + ".srt", BackendFault::answer(200, c.file, "application/x-subrip"));
        clockSource_->advance(5s);
        try {
            run.result();
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "the job ended with captions the editor cannot read";
        } catch (const captions::SubtitlesCodingError& error) {
            EXPECT_EQ(error, c.expected);
            EXPECT_NE(error.localizedDescription().find(c.says), std::string::npos) << error.localizedDescription();
        }
        EXPECT_FALSE(fs::exists(captions::SRTConverter::srtFilesDirectory() / "take.srt"));
        // The recorded waits pile up in a PollClock. Without a new one, the next case would find
        // two waits already counted and move the clock before its own run had begun to wait.
        clock_ = testing::PollClock{unaflow::Timer::create(clockSource_)};
    }
}

TEST_F(RemoteTranscriptionTest, FailedJobStopsThePollingWithItsMessage) {
    Running run(request(mediaFile("fail-take.wav")), token_, clock_.sleep());
    toSecondWait();
    clockSource_->advance(5s);
    // The message arrives with the second read, and the counts below show that no further wait or
    // read follows it.
    EXPECT_LOCALIZED_ERROR(run.result(), basekit::CustomError, "The audio could not be transcribed.");
    EXPECT_EQ(jobReads(), 2u);
    EXPECT_EQ(clock_.waits().size(), 2u);
}

TEST_F(RemoteTranscriptionTest, AJobWithoutAUsableAddressIsReadAgain) {
    Running run(request(mediaFile("take.wav")), token_, clock_.sleep());
    toSecondWait();
    // Read 1 finds the job processing, reads 2 and 3 get a completed job whose address can't be
    // used, and read 4 gets the backend's own answer. Each unusable address costs one more five
    // second wait instead of failing the run.
    backend().injectFault("GET", jobPath(), BackendFault::answer(200, completedJob("")));
    clockSource_->advance(5s);
    ASSERT_TRUE(clock_.waitForWaits(3));
    backend().injectFault("GET", jobPath(), BackendFault::answer(200, completedJob("not an address")));
    clockSource_->advance(5s);
    ASSERT_TRUE(clock_.waitForWaits(4));
    clockSource_->advance(5s);
    EXPECT_EQ(readFile(run.result().srtFileURL), readFile(testsupport::TestBackend::defaultFixtures() / "transcript.srt"));
    EXPECT_EQ(jobReads(), 4u);
}

TEST_F(RemoteTranscriptionTest, SubtitlesOverPlainHttpAreRefused) {
    Running run(request(mediaFile("take.wav")), token_, clock_.sleep());
    toSecondWait();
    // Same host, port and path as a file the backend would serve; the scheme is what the run must
    // object to, and before it sends any request for the file.
    const auto plain = "http://127.0.0.1:" + std::to_string(backend().port()) + "/files/subtitles/" + jobId() + ".srt";
    backend().injectFault("GET", jobPath(), BackendFault::answer(200, completedJob(plain)));
    clockSource_->advance(5s);
    try {
        run.result();
        FAIL() << "fetched over http";
    } catch (const api::APIError& error) {
        EXPECT_EQ(error.kind(), api::APIError::Kind::invalidURL);
    }
    EXPECT_TRUE(sent("GET", "/files/subtitles/").empty());
    EXPECT_FALSE(fs::exists(captions::SRTConverter::srtFilesDirectory() / "take.srt"));
}

TEST_F(RemoteTranscriptionTest, SubtitlesFileLargerThanTheCapIsRefusedAndLeavesNothing) {
    // A cap of 16 bytes is less than a single SRT time line, so the fixture's transcript is past
    // it.
    Running run(request(mediaFile("take.wav")), token_, clock_.sleep(), 16);
    toSecondWait();
    clockSource_->advance(5s);
    try {
        run.result();
        FAIL() << "stored a file past the cap";
    } catch (const api::TransportError& error) {
        EXPECT_EQ(error.code(), api::TransportError::Code::dataLengthExceedsMaximum);
    }
    EXPECT_FALSE(fs::exists(captions::SRTConverter::srtFilesDirectory() / "take.srt"));
    EXPECT_FALSE(leftoverDownloads());
}

TEST_F(RemoteTranscriptionTest, NoFileMeansNoAddressAndNoRequest) {
    // An empty path fails before the first request, so the clock never has to move.
    Running run(request(fs::path()), token_, clock_.sleep());
    EXPECT_LOCALIZED_ERROR(run.result(), basekit::CustomError, "Can't send audio");
    EXPECT_TRUE(backend().requests().empty());
    EXPECT_TRUE(clock_.waits().empty());
}

TEST_F(RemoteTranscriptionTest, CancelAbortsAStalledUploadAndCreatesNoJob) {
    backend().injectFault("POST", "/api/v1/temp_attachments",
                          BackendFault::stall(R"({"attachment":{"public_url":"https://x/y","presigned_url":"https://x/z"}})", 10));
    Running run(request(mediaFile("take.wav")), token_, clock_.sleep());
    // Makes sure the request is in flight, so the cancel interrupts a transfer and not a run that
    // has yet to start.
    ASSERT_TRUE(backend().waitForStall());
    run.cancel();
    EXPECT_THROW(run.result(), unaflow::CancellationError);
    // Released only after result() has returned, which shows that the cancel ended the run and not
    // the backend's answer.
    backend().releaseStalls();
    EXPECT_TRUE(sent("POST", "/api/v1/subtitles_jobs").empty());
    EXPECT_TRUE(clock_.waits().empty());
}

TEST_F(RemoteTranscriptionTest, CancelDuringTheWaitReadsNothingMore) {
    Running run(request(mediaFile("take.wav")), token_, clock_.sleep());
    ASSERT_TRUE(clock_.waitForWaits(1));
    run.cancel();
    EXPECT_THROW(run.result(), unaflow::CancellationError);
    // Moves past the end of the abandoned wait, where a read would have been due.
    clockSource_->advance(10s);
    EXPECT_EQ(jobReads(), 0u);
}

}  // namespace
}  // namespace tessaloom
