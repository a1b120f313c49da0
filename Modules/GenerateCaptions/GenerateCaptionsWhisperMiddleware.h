#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "Modules/GenerateCaptions/WhisperTranscriptionRun.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"
#include "WhisperBridge/WhisperApi.h"

namespace tessaloom {

// What on-device transcription needs from the application.
struct GenerateCaptionsWhisperEnvironment {
    // The speech recogniser; none in a build without whisper.cpp (every start then fails at once).
    std::shared_ptr<whisper::WhisperApi> whisperApi;
    // Where the recogniser delivers its progress and results: the application's main executor.
    std::shared_ptr<unaflow::MainExecutor> mainExecutor;
    // Where runs and transcriptions work; none: the shared task pool.
    std::shared_ptr<unaflow::TaskPool> taskPool;
    // Threads of each recogniser run; 0: the recogniser's own choice.
    int recogniserThreads = 0;
};

// The on-device caption generation: Actions::GenerateWhisperCaptions starts a run (see
// WhisperTranscriptionRun for its steps, stages and failures) and Actions::CancelGenerating cancels
// it. A new start replaces a run still going, which then stops without a word. Without a recogniser
// a start fails at once with "on-device transcription is not available in this build"; the remote
// generation is another middleware and does not depend on this one.
class GenerateCaptionsWhisperMiddleware final
    : public unaflow::BaseMiddleware<AppState>,
      public unaflow::ReducibleMiddleware<AppState>,
      public unaflow::EnvironmentMiddleware<AppState, GenerateCaptionsWhisperEnvironment> {
public:
    GenerateCaptionsWhisperMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                      std::shared_ptr<unaflow::DispatchQueue> queue);

    // The recogniser of this build and the store's main executor (when the store's runtime has one);
    // start-up normally hands over the environment itself.
    static Environment buildLiveEnvironment(const std::shared_ptr<unaflow::Store<AppState>>& store);
    static Environment buildTestEnvironment(const std::shared_ptr<unaflow::Store<AppState>>& store);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    std::vector<std::type_index> actionTypes() const override;
    // Besides the effects, stops the current run without a word, as a newer run would.
    void cancelAll() override;

    // The latest run, while it has not been cancelled (tests).
    std::shared_ptr<WhisperTranscriptionRun> currentRun() const;

private:
    void start(WhisperModelType model, const std::filesystem::path& file);

    const std::shared_ptr<unaflow::DispatchQueue> progressQueue_;
    mutable std::mutex mutex_;
    std::shared_ptr<WhisperTranscriptionRun> currentRun_;
};

}  // namespace tessaloom
