#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "Code/Common/Captions/WhisperModelType.h"
#include "Modules/GenerateCaptions/TranscriptionWindow.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/runtime/TaskHandle.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/store/AnyAction.h"
#include "WhisperBridge/Whisper.h"
#include "WhisperBridge/WhisperApi.h"
#include "WhisperBridge/WhisperDelegate.h"

namespace tessaloom {

// One on-device transcription, from the media file to the SRT file, with all of its state: a run
// that is cancelled or replaced winds down on its own and can never touch the next one.
//
// Steps, on a task: convert the audio into a temporary PCM file; make sure the model is in the store
// (downloading it when missing); load it into a Whisper (greedy, token timestamps, both thresholds
// 0.01, language detected); transcribe the PCM file window by window (TranscriptionWindow), moving
// each window's segments to the recording's time; write the SRT file. Stages go out as
// Actions::UpdateGeneratingProgress: processingAudio, the download's, generatingCaptions with the
// progress over all windows, finished. The PCM file is deleted when the run ends, however it ends.
//
// Ending: a failure dispatches one group, unaflow::Actions::Error with its text for the GenerateCaptionsFlow
// followed by the stage none; the user's cancel dispatches the stage none once (when a window is
// being transcribed, once the recogniser has stopped). Either closes the run: nothing it dispatches
// afterwards gets out, and a cancel shows no alert. Cancellation is checked before every step.
//
// Thread rules: start() and cancel() come from the middleware's queue; the delegate calls from the
// main executor; the progress counters live on the progress queue.
class WhisperTranscriptionRun final : public whisper::WhisperDelegate,
                                      public std::enable_shared_from_this<WhisperTranscriptionRun> {
public:
    using Dispatch = std::function<void(unaflow::AnyAction)>;

    struct Services {
        std::shared_ptr<whisper::WhisperApi> api;
        std::shared_ptr<unaflow::MainExecutor> mainExecutor;  // where the recogniser delivers
        std::shared_ptr<unaflow::DispatchQueue> progressQueue;
        std::shared_ptr<unaflow::TaskPool> taskPool;  // null: the shared task pool
        int recogniserThreads = 0;                    // threads of each recogniser run; 0: its default
        // Seconds of audio handed to the recogniser at once. Tests shorten it so that a recording
        // of a few seconds takes several windows instead of one of half an hour.
        double windowSeconds = TranscriptionWindow::chunkDuration;
    };

    WhisperTranscriptionRun(Services services, Dispatch dispatch, WhisperModelType model, std::filesystem::path media);
    ~WhisperTranscriptionRun() override;

    // Dispatches processingAudio and starts the task.
    void start();
    // The user's cancel (see above). Nothing happens once the run has ended.
    void cancel();
    // A newer run replaces this one: it stops at its next step and says nothing more.
    void abandon();
    // Blocks until the task has ended (tests; never from the main executor's thread).
    void wait() const;
    bool hasEnded() const;

    const std::string& fileName() const { return fileName_; }
    // The temporary PCM file, once the task has named it.
    std::filesystem::path pcmFile() const;

    using WhisperDelegate::whisper;
    void whisper(whisper::Whisper& whisper, double progress) override;
    void whisper(whisper::Whisper& whisper, const whisper::WhisperError& error) override;

private:
    enum class Phase { audio, transcription, report };

    void run(std::stop_token stop);
    void transcribe(std::stop_token stop);
    // Dispatches unless the run has ended; `closing` ends it with this dispatch.
    bool dispatchIfOpen(unaflow::AnyAction action, bool closing = false);
    void fail(const std::exception_ptr& error, Phase phase);
    void releaseWhisper();

    const Services services_;
    const Dispatch dispatch_;
    const WhisperModelType model_;
    const std::filesystem::path media_;
    const std::string fileName_;

    mutable std::mutex mutex_;
    bool closed_ = false;
    std::stop_source stop_;
    unaflow::TaskHandle task_;
    std::shared_ptr<whisper::Whisper> whisper_;
    std::filesystem::path pcmFile_;

    // On the progress queue only.
    std::size_t numberOfChunks_ = 0;
    std::size_t completedChunks_ = 0;
    double currentChunkProgress_ = 0;
    std::size_t currentChunkIndex_ = 0;
};

}  // namespace tessaloom
