/*
 * Carries one on-device transcription from a media file to saved subtitles in a background task:
 * the audio becomes a PCM file, the model is found or downloaded, the recogniser works through the
 * windows, and the segments become an SRT file. Stages are reported through dispatch_. The flag
 * closed_, guarded by mutex_, settles how the run ends: the first of finish, failure, cancel and
 * abandon sets it, and later progress reports are dropped. The chunk counters are used on
 * progressQueue instead of under the mutex. The object must be owned by a shared_ptr, because
 * start() and the callbacks take shares of it.
 */
#include "Modules/GenerateCaptions/WhisperTranscriptionRun.h"

#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Captions/CaptionsInfo.h"
#include "Code/Common/Captions/GeneratingStage.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Modules/GenerateCaptions/GenerationFailure.h"
#include "Modules/Captions/Core/PCMAudioFile.h"
#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/GenerateCaptions/ModelDownload.h"
#include "Modules/GenerateCaptions/ModelDownloadError.h"
#include "Modules/GenerateCaptions/TranscriptionWindow.h"
#include "Modules/GenerateCaptions/WhisperModelsManager.h"
#include "Modules/GenerateCaptions/WhisperTranscriptionTexts.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "WhisperBridge/WhisperParams.h"

namespace tessaloom {

namespace fs = std::filesystem;

namespace {

unaflow::AnyAction stageAction(GeneratingStage stage) { return Actions::UpdateGeneratingProgress{std::move(stage)}; }

void printLine(const std::string& line) { std::cout << line << std::endl; }

// The type behind an exception_ptr can only be learned by rethrowing it; the pointer must not be
// null.
bool isModelDownloadError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ModelDownloadError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

WhisperTranscriptionRun::WhisperTranscriptionRun(Services services, Dispatch dispatch, WhisperModelType model,
                                                 fs::path media)
    : services_(std::move(services)),
      dispatch_(std::move(dispatch)),
      model_(model),
      media_(std::move(media)),
      fileName_(transcriptionBaseName(media_)) {}

WhisperTranscriptionRun::~WhisperTranscriptionRun() = default;

void WhisperTranscriptionRun::start() {
    // Reported before the task exists, so it comes ahead of anything the task reports.
    dispatchIfOpen(stageAction(GeneratingStage::processingAudio()));
    auto self = shared_from_this();
    // The closure's share keeps the run alive until the task ends. The task's own stop token is
    // ignored: stopping goes through stop_, which cancel, abandon and fail all use.
    auto body = [self](std::stop_token) { self->run(self->stop_.get_token()); };
    unaflow::TaskHandle handle =
        services_.taskPool ? unaflow::spawnTask(*services_.taskPool, std::move(body)) : unaflow::spawnTask(std::move(body));
    std::lock_guard lock(mutex_);
    task_ = std::move(handle);
}

void WhisperTranscriptionRun::cancel() {
    std::lock_guard lock(mutex_);
    // After a finish, a failure or an earlier cancel there is nothing left to end, so the stage
    // isn't touched.
    if (closed_) return;
    closed_ = true;
    stop_.request_stop();
    if (whisper_) {
        // The recogniser is at a window: the stage goes back once it has stopped. When it is between
        // two calls it refuses, and the run stops at its next step instead.
        try {
            // The weak pointer keeps this callback from prolonging the run's life, while the
            // copied dispatch still sends `none` if the run is gone by then.
            std::weak_ptr<WhisperTranscriptionRun> weak = weak_from_this();
            whisper_->cancel([dispatch = dispatch_, weak] {
                dispatch(stageAction(GeneratingStage::none()));
                if (const auto self = weak.lock()) self->releaseWhisper();
            });
            return;
        } catch (const whisper::WhisperError& error) {
            printLine(error.localizedDescription());
        }
    }
    // Reached when no recogniser is loaded yet or it refused: there is no window to wait for, so
    // the stage goes back at once.
    dispatch_(stageAction(GeneratingStage::none()));
}

// Ends the run as cancel() does but reports no stage.
void WhisperTranscriptionRun::abandon() {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    stop_.request_stop();
    if (whisper_) {
        try {
            whisper_->cancel([] {});
        } catch (const whisper::WhisperError&) {
            // Between two windows: the stop request ends the run at its next step.
        }
    }
}

void WhisperTranscriptionRun::wait() const {
    unaflow::TaskHandle handle;
    {
        std::lock_guard lock(mutex_);
        // Only the handle is copied under the lock. Waiting with the lock held would block the run
        // itself, which needs it to report and to release the recogniser.
        handle = task_;
    }
    handle.wait();
}

bool WhisperTranscriptionRun::hasEnded() const {
    std::lock_guard lock(mutex_);
    return task_.isFinished();
}

fs::path WhisperTranscriptionRun::pcmFile() const {
    std::lock_guard lock(mutex_);
    return pcmFile_;
}

// Moves to progressQueue, where the counters live. With 4 chunks, 1 completed and the current one
// at 0.5, the total is (1 + 0.5) / 4 = 0.375. A count of zero means the windows aren't set yet,
// and returning early avoids the division.
void WhisperTranscriptionRun::whisper(whisper::Whisper&, double progress) {
    auto self = shared_from_this();
    services_.progressQueue->async([self, progress] {
        if (self->numberOfChunks_ == 0) return;
        self->currentChunkProgress_ = progress;
        const double total = (static_cast<double>(self->completedChunks_) + progress) / static_cast<double>(self->numberOfChunks_);
        self->dispatchIfOpen(stageAction(GeneratingStage::generatingCaptions(total)));
    });
}

void WhisperTranscriptionRun::whisper(whisper::Whisper&, const whisper::WhisperError& error) {
    // Phase::report prints no console line. If the same error also comes out of transcribe(), the
    // second fail() finds the run closed and stays silent.
    fail(std::make_exception_ptr(error), Phase::report);
}

// Catches everything the work throws, so the clean-up below it runs after success, failure and
// cancellation alike.
void WhisperTranscriptionRun::run(std::stop_token stop) {
    try {
        transcribe(stop);
    } catch (...) {
        fail(std::current_exception(), Phase::transcription);
    }
    releaseWhisper();
    // The samples are only a copy of the media's audio, and large (115 MB an hour): they go whatever
    // the outcome.
    const fs::path pcm = pcmFile();
    std::error_code ignored;
    // The path is empty when the run failed before choosing one.
    if (!pcm.empty()) fs::remove(pcm, ignored);
}

void WhisperTranscriptionRun::transcribe(std::stop_token stop) {
    const fs::path pcm = captions::PCMAudioFile::newPCMFilePath();
    {
        std::lock_guard lock(mutex_);
        // Stored before the file is written, so run() can also delete one left half done.
        pcmFile_ = pcm;
    }
    try {
        unaflow::checkCancellation(stop);
        captions::PCMAudioFile::makePCMFile(media_, pcm, stop);
    } catch (...) {
        // Handled here to give audio errors their own message; returning instead of rethrowing
        // keeps run() from handling the error again.
        fail(std::current_exception(), Phase::audio);
        return;
    }

    // Throws once a stop was requested; the exception ends in fail(), which ignores cancellations.
    // The check is repeated between the long steps so that a cancelled run doesn't begin the next
    // one.
    unaflow::checkCancellation(stop);
    fs::path model;
    if (WhisperModelsManager::isModelDownloaded(model_)) {
        model = WhisperModelsManager::modelURL(model_);
    } else {
        // Download reports pass through dispatchIfOpen, so a cancelled run can't bring a download
        // stage back.
        model = fetchModelInProgress(
            model_, [this](Actions::UpdateGeneratingProgress report) { dispatchIfOpen(std::move(report)); }, stop);
    }
    WhisperModelsManager::validateModelFiles(model);

    unaflow::checkCancellation(stop);
    auto params = std::make_shared<whisper::WhisperParams>(*services_.api, whisper::WhisperSamplingStrategy::greedy);
    params->setTokenTimestamps(true);
    params->setTimestampTokenThreshold(0.01f);
    params->setTimestampTokenSumThreshold(0.01f);
    // Zero or less leaves the thread count in the parameters as it is.
    if (const int threads = services_.recogniserThreads; threads > 0) {
        params->update([threads](whisper::WhisperFullParams& record) { record.n_threads = threads; });
    }
    std::shared_ptr<whisper::Whisper> engine;
    try {
        engine = whisper::Whisper::fromFile(services_.api, model, params, services_.mainExecutor, services_.taskPool.get());
    } catch (const whisper::WhisperError& error) {
        // A model the recogniser cannot load would fail every later run too: it goes, so the next run
        // downloads it again.
        if (error.kind() == whisper::WhisperError::Kind::modelLoadFailed) {
            std::error_code ignored;
            fs::remove(model, ignored);
        }
        throw;
    }
    engine->setDelegate(shared_from_this());
    {
        std::lock_guard lock(mutex_);
        // A cancel during loading found no recogniser and has already reported, so the new engine
        // is dropped. Because the check and the store share one lock, a cancel either sees
        // whisper_ or is seen here.
        if (closed_) {
            engine->setDelegate(nullptr);
            return;
        }
        whisper_ = engine;
    }

    const auto windows = transcriptionWindows(captions::PCMAudioFile::pcmDuration(pcm), services_.windowSeconds);
    // Waits for the queue, so the counters are set before the first window can report progress.
    services_.progressQueue->sync([&] {
        numberOfChunks_ = windows.size();
        completedChunks_ = 0;
        currentChunkProgress_ = 0;
    });
    std::vector<whisper::Segment> collected;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        unaflow::checkCancellation(stop);
        services_.progressQueue->sync([&] { currentChunkIndex_ = i; });
        auto frames = captions::PCMAudioFile::readPCMChunk(pcm, windows[i].startTime, windows[i].endTime);
        unaflow::checkCancellation(stop);
        // get() blocks until the window is done and rethrows its error. The segments are shifted
        // by the window's offset, to place them in the whole recording.
        auto segments = shiftedSegments(engine->transcribe(std::move(frames)).get(), windows[i].offsetMilliseconds);
        // A window without segments, such as one of silence, isn't a failure: it is logged with a
        // number starting at 1 and still counts as completed.
        if (segments.empty()) {
            printLine(WhisperTranscriptionTexts::noValidSegments(i + 1));
        } else {
            collected.insert(collected.end(), std::make_move_iterator(segments.begin()), std::make_move_iterator(segments.end()));
        }
        // After the third of four windows this gives 0.75. The divisor can't be zero here, since
        // the loop body needs at least one window.
        const double progress = services_.progressQueue->sync([&] {
            ++completedChunks_;
            currentChunkProgress_ = 0;
            return static_cast<double>(completedChunks_) / static_cast<double>(numberOfChunks_);
        });
        dispatchIfOpen(stageAction(GeneratingStage::generatingCaptions(progress)));
    }

    unaflow::checkCancellation(stop);
    captions::Subtitles subtitles = captions::SRTConverter::subtitles(collected);
    std::string text = captions::SRTConverter::srtText(subtitles);
    // The last check before the subtitles are written to disk.
    unaflow::checkCancellation(stop);
    fs::path url = captions::SRTConverter::saveSRT(fileName_, text);
    // Passing true closes the run under the same lock that sends the result, so a cancel arriving
    // later can't replace `finished` with `none`.
    dispatchIfOpen(stageAction(GeneratingStage::finished(CaptionsInfo{std::move(subtitles), std::move(text), std::move(url)})),
                   true);
}

// Returns whether the action was sent. With `closing` set, it is also the run's last report.
bool WhisperTranscriptionRun::dispatchIfOpen(unaflow::AnyAction action, bool closing) {
    // Under the run's lock, so that a cancel's report is either before this or the last word.
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    if (closing) closed_ = true;
    dispatch_(std::move(action));
    return true;
}

// The phase only chooses the console line: audio and transcription errors get their prefix, while
// download errors and Phase::report print none. The dispatched failure carries the plain text in
// each case.
void WhisperTranscriptionRun::fail(const std::exception_ptr& error, Phase phase) {
    // A cancel (or a newer run) has already ended this one, and said so: nothing more, no alert.
    if (unaflow::isCancellation(error)) return;
    const std::string text = unaflow::localizedDescription(error);
    std::optional<std::string> line;
    if (phase == Phase::audio) {
        line = std::string(WhisperTranscriptionTexts::processingFailedPrefix) + text;
    } else if (phase == Phase::transcription && !isModelDownloadError(error)) {
        line = std::string(WhisperTranscriptionTexts::transcriptionFailedPrefix) + text;
    }
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    // Needed when the error came through the delegate while run() is still working: the task then
    // stops at its next check.
    stop_.request_stop();
    if (line) printLine(*line);
    dispatch_(generationFailure(text));
}

// Takes the pointer out under the lock and clears the delegate outside it. Both run() and the
// cancel callback may call this; the second finds nothing and does nothing.
void WhisperTranscriptionRun::releaseWhisper() {
    std::shared_ptr<whisper::Whisper> engine;
    {
        std::lock_guard lock(mutex_);
        engine = std::move(whisper_);
    }
    if (engine) engine->setDelegate(nullptr);
}

}  // namespace tessaloom
