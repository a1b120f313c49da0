/*
 * Takes a transcription run from a media file to an SRT file against a scripted recogniser, and
 * checks the stages it reports, the files it leaves and the calls the recogniser saw. The model
 * and the script are set up before the run starts; its actions go to a recorder shared with the
 * test. finish() then pumps the main executor until the run has ended and drains what is left, so
 * the recorded lines are complete when the assertions read them. The cancel tests pick their
 * moment with a gate, a stalled download or a main executor left unpumped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Modules/GenerateCaptions/WhisperModelsManager.h"
#include "Modules/GenerateCaptions/WhisperTranscriptionRun.h"
#include "WhisperRunFixture.h"
#include "tests/support/backend/BackendFault.h"

namespace {

using namespace whispertest;
using tessaloom::WhisperModelType;
using tessaloom::WhisperTranscriptionRun;
using Fake = whisper::FakeWhisperApi;
using Lines = std::vector<std::string>;

// Reads in binary so that line endings compare byte for byte with the captions held in memory. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A WAV file with a header and no samples.
void writeEmptyWAV(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    // RIFF numbers go low byte first whatever the host's own order: 16000 is 0x3E80 and is written
    // as 80 3E.
    const auto le16 = [&](unsigned v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF)); };
    const auto le32 = [&](unsigned v) { le16(v & 0xFFFF), le16(v >> 16); };
    out << "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 8 + 16 for the format
    // chunk and 8 + 0 for the data chunk make 36.
    le32(36);
    out << "WAVEfmt ";
    // A 16-byte format chunk: PCM, one channel, 16000 samples a second, 16000 * 2 = 32000 bytes a
    // second, 2 bytes a frame, 16 bits a sample. The comma operator runs the calls from left to
    // right, which keeps the fields in order.
    le32(16), le16(1), le16(1), le32(16000), le32(32000), le16(2), le16(16);
    out << "data";
    le32(0);
}

class WhisperTranscriptionRunTest : public WhisperRunFixture {
protected:
    // The run is built but not started, so a test can still change the script or capture stdout
    // first. Its action callback holds `this`, so the fixture has to outlive the run.
    std::shared_ptr<WhisperTranscriptionRun> makeRun(const fs::path& media, WhisperModelType model = WhisperModelType::base) {
        WhisperTranscriptionRun::Services services{api, main, progressQueue, pool};
        // A short window lets a recording of a few seconds span two windows.
        services.windowSeconds = shortWindow;
        return std::make_shared<WhisperTranscriptionRun>(
            services, [this](unaflow::AnyAction action) { recorder.record(action); }, model, media);
    }
    // A copy of `media` under the name the user picked.
    fs::path picked(const fs::path& media, const std::string& name) {
        // The SRT file is named after the media file, so a test about names needs the recording
        // under a name of its own.
        const fs::path copy = root_.path() / name;
        fs::copy_file(media, copy, fs::copy_options::overwrite_existing);
        return copy;
    }
    // Three steps in a fixed order: pump until the run says it has ended, let the progress queue
    // work off the reports before the empty block, then run what those reports posted to the main
    // executor. Draining before the sync could leave a late report out of the recorded lines.
    void finish(const std::shared_ptr<WhisperTranscriptionRun>& run) {
        runMainUntil([&] { return run->hasEnded(); });
        progressQueue->sync([] {});
        main->drain();
    }
    // The folder may not have been created at all, which counts as no files. The existence check
    // comes first because fs::is_empty throws on a missing path.
    bool noSRTFiles() const { return !fs::exists(srtFolder()) || fs::is_empty(srtFolder()); }

    // Filled through the callback given to each run, and read once finish() has returned.
    Recorder recorder;
};

TEST_F(WhisperTranscriptionRunTest, TranscribesAFewSecondsIntoAnSRTFile) {
    installModel();
    api->setScript(helloWorldScript());
    auto run = makeRun(picked(shortMedia(), "interview.final.wav"));
    run->start();
    finish(run);

    // The whole list is compared, so order and repeats count: 1.00 is expected twice before the
    // end.
    EXPECT_EQ(recorder.lines(), (Lines{"processingAudio", "generatingCaptions 0.50", "generatingCaptions 1.00",
                                       "generatingCaptions 1.00", "finished"}));
    const auto info = recorder.finished();
    ASSERT_TRUE(info.has_value());
    // The SRT name is what stands before the first dot, so "interview.final.wav" gives
    // "interview.srt" and not "interview.final.srt".
    EXPECT_EQ(info->srtFileURL, srtFolder() / "interview.srt");
    EXPECT_EQ(readFile(info->srtFileURL), info->captions);
    // The text keeps the segment's leading space, three line feeds part one cue from the next, and
    // the last cue has none after it.
    EXPECT_EQ(info->captions, "1\n00:00:00,000 --> 00:00:01,200\n Hello\n\n\n2\n00:00:01,200 --> 00:00:02,500\n world.");
    ASSERT_TRUE(info->originalSubtitles.has_value());
    ASSERT_EQ(info->originalSubtitles->cues.size(), 2u);
    ASSERT_EQ(info->originalSubtitles->cues[0].tokens.size(), 1u);
    EXPECT_EQ(info->originalSubtitles->cues[0].tokens[0].startTime, 100);
    EXPECT_EQ(info->originalSubtitles->cues[0].tokens[0].endTime, 600);
    EXPECT_TRUE(temporaryFiles().empty()) << "the PCM and WAV files are gone";

    // One window took the whole recording: 3 seconds at 16000 samples a second are 48000 samples.
    EXPECT_EQ(api->sampleCounts(), std::vector<int>{3 * 16000});
    const auto params = api->lastParams();
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->strategy, whisper::WhisperSamplingStrategy::greedy);
    EXPECT_TRUE(params->token_timestamps);
    EXPECT_FLOAT_EQ(params->thold_pt, 0.01f);
    EXPECT_FLOAT_EQ(params->thold_ptsum, 0.01f);
    EXPECT_EQ(api->languagesSeen(), (std::vector<std::string>{"auto", "auto"}));
    EXPECT_EQ(api->liveContexts(), 0) << "the model is released when the run ends";
}

TEST_F(WhisperTranscriptionRunTest, TwoWindowsOverlapByASecondAndTheSecondIsShifted) {
    installModel();
    // Whatever samples come in, the segment runs from 0 to 100 in the window's own time. Both
    // windows therefore report the same times, and a difference between the cues can come only
    // from the run's shift.
    api->setScriptMaker([](const float*, int) {
        Fake::Script script;
        script.passes.push_back({{Fake::ScriptSegment{0, 100, " Tick", {}}}, std::nullopt});
        return script;
    });
    auto run = makeRun(twoWindowMedia());
    run->start();
    finish(run);

    EXPECT_EQ(recorder.lines(), (Lines{"processingAudio", "generatingCaptions 0.50", "generatingCaptions 1.00", "finished"}));
    // The windows last 3 and 2 seconds. With one second in common, the second begins at 2 seconds
    // and the pair covers 3 + 2 - 1 = 4 seconds.
    EXPECT_EQ(api->sampleCounts(), (std::vector<int>{3 * 16000, 2 * 16000}));
    const auto info = recorder.finished();
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->originalSubtitles->cues.size(), 2u);
    // Segment times count in steps of 10 ms, so 0 to 100 is 0 to 1000 ms; moved by the window's
    // start at 2000 ms it becomes 2000 to 3000 ms.
    EXPECT_EQ(info->originalSubtitles->cues[1].startTime.wholeMilliseconds(), 2'000u);
    EXPECT_EQ(info->originalSubtitles->cues[1].endTime.wholeMilliseconds(), 3'000u);
}

TEST_F(WhisperTranscriptionRunTest, AMissingModelIsDownloadedFirst) {
    api->setScript(helloWorldScript());
    auto run = makeRun(shortMedia(), WhisperModelType::tiny);
    run->start();
    finish(run);
    const Lines lines = recorder.lines();
    // The number of download and caption reports is left open, so only the first two lines and the
    // last are pinned. The size check guards the indexing below.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "processingAudio");
    EXPECT_EQ(lines[1], "downloadingModel");
    EXPECT_EQ(lines.back(), "finished");
    EXPECT_TRUE(tessaloom::WhisperModelsManager::isModelDownloaded(WhisperModelType::tiny));
}

// Each cancel ends the run with exactly one `none` and nothing after it: no alert, no SRT file, no
// model half-downloaded.
TEST_F(WhisperTranscriptionRunTest, CancelDuringTheConversion) {
    installModel();
    auto run = makeRun(shortMedia());
    run->start();
    run->cancel();
    finish(run);
    EXPECT_EQ(recorder.lines(), (Lines{"processingAudio", "none"}));
    // The model was installed, so a count of zero shows the run stopped before it came to load it.
    EXPECT_EQ(api->initCalls(), 0);
    EXPECT_TRUE(noSRTFiles());
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(WhisperTranscriptionRunTest, CancelDuringTheModelDownload) {
    // The model is not installed here, so the run has to ask the backend for it. The stalled
    // response holds the download open for the cancel to land in.
    backend_->injectFault("GET", "/files/models/ggml-base.bin",
                          testsupport::BackendFault::stall(std::string(256 * 1024, 'm'), 4096));
    auto run = makeRun(shortMedia());
    run->start();
    ASSERT_TRUE(backend_->waitForStall());
    run->cancel();
    // Released only after the cancel, so the download cannot complete ahead of it.
    backend_->releaseStalls();
    finish(run);
    // The download's first report may or may not have gone out before the cancel.
    Lines lines = recorder.lines();
    std::erase(lines, "downloadingModel");
    EXPECT_EQ(lines, (Lines{"processingAudio", "none"}));
    // Proves that the cancel met a download already requested and not an earlier step.
    EXPECT_TRUE(backend_->lastRequest("GET", "/files/models/ggml-base.bin").has_value());
    EXPECT_FALSE(tessaloom::WhisperModelsManager::isModelDownloaded(WhisperModelType::base));
    EXPECT_EQ(api->initCalls(), 0);
    EXPECT_TRUE(noSRTFiles());
}

TEST_F(WhisperTranscriptionRunTest, CancelInsideAWindow) {
    installModel();
    api->setScript(helloWorldScript());
    // Passes count from zero: the first one runs and the recogniser stops ahead of the second.
    auto gate = api->blockBeforePass(1);
    auto run = makeRun(shortMedia());
    run->start();
    gate->waitUntilReached();
    run->cancel();
    // The cancel is already in place when the recogniser goes on. Without this release the pass
    // would stay blocked and the run could not end.
    gate->release();
    finish(run);
    // The first pass's progress reaches the main executor only after the cancel: it stays inside.
    EXPECT_EQ(recorder.lines(), (Lines{"processingAudio", "none"}));
    EXPECT_TRUE(noSRTFiles());
    EXPECT_EQ(api->liveContexts(), 0);
}

TEST_F(WhisperTranscriptionRunTest, CancelBetweenTwoWindows) {
    installModel();
    Fake::Script script;
    script.passes.push_back({{Fake::ScriptSegment{0, 100, " Tick", {}}}, std::nullopt});
    api->setScript(script);
    auto run = makeRun(twoWindowMedia());
    run->start();
    // The first window has ended once its new segments and its completion wait on the main executor;
    // the run's task waits for that completion before it reads the next window.
    // At least those two: a loaded machine may queue more before this thread looks. The limit is a
    // safety net for a broken run, not a measurement.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // This loop only looks at the main executor. Pumping it would run the waiting completion and
    // let the second window start before the cancel.
    while (!(api->fullCalls() == 1 && main->pendingCount() >= 2) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(api->fullCalls() == 1 && main->pendingCount() >= 2) << "the first window never ended";
    ::testing::internal::CaptureStdout();
    // Stdout is captured around this one call. Between two windows the recogniser has nothing to
    // stop, and the cancel prints that as its notInProgress error.
    run->cancel();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    finish(run);
    EXPECT_EQ(recorder.lines(), (Lines{"processingAudio", "none"}));
    EXPECT_EQ(api->fullCalls(), 1) << "the second window is never transcribed";
    EXPECT_EQ(printed, whisper::WhisperError::cancellationError(whisper::WhisperError::WhisperCancellationError::notInProgress)
                               .localizedDescription() +
                           "\n");
    EXPECT_TRUE(noSRTFiles());
}

TEST_F(WhisperTranscriptionRunTest, AModelThatCannotBeLoadedIsDeletedAndReported) {
    const fs::path model = installModel();
    api->setLoadFails(true);
    auto run = makeRun(shortMedia());
    ::testing::internal::CaptureStdout();
    run->start();
    finish(run);
    // The same message goes to stdout behind a prefix and, without it, into the alert.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error during transcription: The speech model could not be loaded.\n");
    EXPECT_EQ(recorder.lines(), (Lines{"processingAudio", "alert: The speech model could not be loaded.", "none"}));
    EXPECT_FALSE(fs::exists(model));
}

TEST_F(WhisperTranscriptionRunTest, ARecogniserFailureIsOneAlertNotAnEmptySuccess) {
    installModel();
    Fake::Script script = helloWorldScript();
    // The script keeps its passes and only its result is a failure, so some progress may be
    // reported before the error. That is why the checks below look at the first line and the last
    // two.
    script.result = -5;
    api->setScript(script);
    auto run = makeRun(shortMedia());
    run->start();
    finish(run);
    Lines lines = recorder.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "processingAudio");
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{"alert: The transcription failed (speech recogniser error -5).", "none"}));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("alert"); }), 1);
    EXPECT_FALSE(recorder.finished().has_value());
    EXPECT_TRUE(noSRTFiles());
}

TEST_F(WhisperTranscriptionRunTest, AnUnreadableMediaFileIsReportedWithItsConversionError) {
    installModel();
    // The name says video but the content is plain text, so the failure comes from the conversion
    // and not from a missing file.
    const fs::path notes = root_.path() / "notes.mp4";
    std::ofstream(notes) << "these are not the sounds you are looking for";
    auto run = makeRun(notes);
    ::testing::internal::CaptureStdout();
    run->start();
    finish(run);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const Lines lines = recorder.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "processingAudio");
    ASSERT_TRUE(lines[1].starts_with("alert: ")) << lines[1];
    EXPECT_EQ(lines[2], "none");
    // "alert: " is 7 characters long, so substr(7) is the bare message, which must match the
    // printed one.
    EXPECT_EQ(printed, "Error processing PCM array: " + lines[1].substr(7) + "\n");
    EXPECT_EQ(api->initCalls(), 0);
    EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(WhisperTranscriptionRunTest, AnEmptyRecordingFinishesWithEmptyText) {
    installModel();
    const fs::path empty = root_.path() / "empty.wav";
    writeEmptyWAV(empty);
    auto run = makeRun(empty);
    run->start();
    finish(run);
    // No samples means no window: the recogniser is not called and no caption progress is
    // reported, yet the run finishes and has an SRT file to name.
    EXPECT_EQ(recorder.lines(), (Lines{"processingAudio", "finished"}));
    const auto info = recorder.finished();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->captions, "");
    EXPECT_EQ(readFile(info->srtFileURL), "");
    EXPECT_EQ(api->fullCalls(), 0);
}

TEST_F(WhisperTranscriptionRunTest, ANameStartingWithADotAndAWindowWithoutValidSegments) {
    installModel();
    Fake::Script script;
    // Neither segment has a length above zero: one runs from 200 to 200, the other ends at 250
    // before its start at 300. Both are dropped, and the window, counted from 1 in the message, is
    // left without text.
    script.passes.push_back({{Fake::ScriptSegment{200, 200, " still", {}}, Fake::ScriptSegment{300, 250, " back", {}}}, 100});
    api->setScript(script);
    auto run = makeRun(picked(shortMedia(), ".hidden.wav"));
    ::testing::internal::CaptureStdout();
    run->start();
    finish(run);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "No valid segments found in chunk 1.\n");
    const auto info = recorder.finished();
    ASSERT_TRUE(info.has_value());
    // Nothing stands before the first dot of ".hidden.wav", so only the extension is left.
    EXPECT_EQ(info->srtFileURL, srtFolder() / ".srt");
    EXPECT_EQ(info->captions, "");
}

}  // namespace
