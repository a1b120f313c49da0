#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "WhisperBridge/Segment.h"
#include "WhisperBridge/WhisperApi.h"
#include "WhisperBridge/WhisperDelegate.h"
#include "WhisperBridge/WhisperError.h"
#include "WhisperBridge/WhisperParams.h"

namespace whisper {

// The segments of a finished run, or why it has none.
using TranscriptionResult = std::variant<std::vector<Segment>, WhisperError>;

// One loaded speech model and its transcriptions, one at a time.
//
// Threads:
//   - the caller's thread: creation, starting a run (and its immediate instanceBusy / invalidFrames
//     answer, delivered to that call's completion before transcribe returns), cancel requests and
//     the accessors;
//   - a thread of the task pool: the run, with every callback of the recogniser;
//   - the main executor given at creation: every delegate call and every completion of a run that
//     started, in the order the recogniser produced them, the completion last. A cancelled run
//     delivers, in one block: the cancel's handler, the delegate's error `cancelled`, the completion
//     with `cancelled`.
// Whether a run is in progress and whether a cancel is pending sit under one lock; the end of a run
// takes the pending cancel and leaves the running state in one step, so a cancel either catches the
// run (which then ends as cancelled, even when the recogniser had already finished) or finds the
// instance idle (notInProgress).
//
// A run keeps the instance alive until its completion has been delivered; the instance holds its
// delegate and its parameters strongly. Nothing the recogniser calls back can throw through it.
class Whisper : public std::enable_shared_from_this<Whisper> {
public:
    using Completion = std::function<void(TranscriptionResult)>;

    // Loads the model file. Throws WhisperError::modelLoadFailed() when the recogniser cannot load it
    // (nothing is made then). `pool` runs the transcriptions (the shared task pool when null); it
    // must outlive the instance.
    static std::shared_ptr<Whisper> fromFile(std::shared_ptr<WhisperApi> api, const std::filesystem::path& model,
                                             std::shared_ptr<WhisperParams> params,
                                             std::shared_ptr<unaflow::MainExecutor> mainExecutor,
                                             unaflow::TaskPool* pool = nullptr);
    // The same from the model's bytes in memory.
    static std::shared_ptr<Whisper> fromData(std::shared_ptr<WhisperApi> api, std::vector<std::byte> model,
                                             std::shared_ptr<WhisperParams> params,
                                             std::shared_ptr<unaflow::MainExecutor> mainExecutor,
                                             unaflow::TaskPool* pool = nullptr);

    ~Whisper();
    Whisper(const Whisper&) = delete;
    Whisper& operator=(const Whisper&) = delete;

    // Starts transcribing 16 kHz mono samples and returns at once. While a run is in progress the
    // completion gets instanceBusy at once, on this thread, and the running one goes on untouched;
    // no samples (or more than the recogniser can count, 2^31 - 1) give invalidFrames the same way,
    // without calling the recogniser. Otherwise the completion runs on the main executor with the
    // segments, `cancelled`, or transcriptionFailed(code) when the recogniser answered a failure.
    void transcribe(std::vector<float> audioFrames, Completion completion);

    // The waiting form: the segments, or the error as an exception. Never wait for it on the main
    // executor's thread, which must stay free to deliver the result.
    std::future<std::vector<Segment>> transcribe(std::vector<float> audioFrames);

    // Asks the running transcription to stop; `completionHandler` runs on the main executor once it
    // has. Throws cancellationError(notInProgress) when none runs and
    // cancellationError(pendingCancellation) when a cancel is already pending (the first one stays).
    void cancel(std::function<void()> completionHandler);
    // The waiting form: throws as above, else a future that is ready once the run has stopped.
    std::future<void> cancel();

    bool inProgress() const;

    std::shared_ptr<WhisperDelegate> delegate() const;
    void setDelegate(std::shared_ptr<WhisperDelegate> delegate);

    // The parameters of the next transcription.
    std::shared_ptr<WhisperParams> params() const;
    void setParams(std::shared_ptr<WhisperParams> params);

    struct Run;

private:
    Whisper(std::shared_ptr<WhisperApi> api, WhisperContext* context, std::shared_ptr<WhisperParams> params,
            std::shared_ptr<unaflow::MainExecutor> mainExecutor, unaflow::TaskPool* pool);

    void execute(Run& run);
    std::vector<Segment> readSegments(int from, int to, bool withTokens);

    static void onNewSegments(WhisperContext* ctx, WhisperState* state, int nNew, void* userData) noexcept;
    static void onProgress(WhisperContext* ctx, WhisperState* state, int progress, void* userData) noexcept;
    static bool onEncoderBegin(WhisperContext* ctx, WhisperState* state, void* userData) noexcept;
    static bool onAbort(void* userData) noexcept;

    const std::shared_ptr<WhisperApi> api_;
    WhisperContext* const context_;
    const std::shared_ptr<unaflow::MainExecutor> mainExecutor_;
    unaflow::TaskPool* const pool_;

    mutable std::mutex mutex_;
    bool inProgress_ = false;
    std::optional<std::function<void()>> cancelCallback_;
    // Whether a cancel is pending, read without the lock by the recogniser's computing threads, which
    // ask it far too often to take one.
    std::atomic<bool> cancelling_{false};
    std::shared_ptr<WhisperDelegate> delegate_;
    std::shared_ptr<WhisperParams> params_;
};

}  // namespace whisper
