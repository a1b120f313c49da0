/*
 * Turns the start and cancel actions into calls on a WhisperTranscriptionRun and keeps hold of the
 * latest one. The services come from the environment; a new run gets them together with a callback
 * that dispatches into the store. currentRun_ is the shared state: it is read and swapped under
 * mutex_, while calls on the run itself come after the lock is released. That order matters,
 * because one thread cannot lock a std::mutex twice and a run's callback could lead back here.
 */
#include "Modules/GenerateCaptions/GenerateCaptionsWhisperMiddleware.h"

#include <string>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Captions/GeneratingStage.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Modules/GenerateCaptions/GenerationFailure.h"
#include "Modules/GenerateCaptions/WhisperTranscriptionTexts.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/runtime/GlobalQueue.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

namespace {

// Null when the store is not an EnvironmentStore or its main executor is not a MainExecutor;
// start() then dispatches a failure instead of running.
std::shared_ptr<unaflow::MainExecutor> mainExecutorOf(const std::shared_ptr<unaflow::Store<AppState>>& store) {
    const auto environmentStore = std::dynamic_pointer_cast<unaflow::EnvironmentStore<AppState>>(store);
    if (!environmentStore) return nullptr;
    return std::dynamic_pointer_cast<unaflow::MainExecutor>(environmentStore->runtime().main);
}

}  // namespace

GenerateCaptionsWhisperMiddleware::GenerateCaptionsWhisperMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                                                     std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseMiddleware(std::move(store), std::move(queue)),
      progressQueue_(unaflow::DispatchQueue::serial("com.tessaloom.progressQueue", unaflow::globalPool())) {}

GenerateCaptionsWhisperMiddleware::Environment GenerateCaptionsWhisperMiddleware::buildLiveEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>& store) {
    // The last two values pick the defaults: no task pool of its own, and 0 for the thread count.
    return Environment{whisper::makeWhisperApi(), mainExecutorOf(store), nullptr, 0};
}

GenerateCaptionsWhisperMiddleware::Environment GenerateCaptionsWhisperMiddleware::buildTestEnvironment(
    const std::shared_ptr<unaflow::Store<AppState>>& store) {
    return buildLiveEnvironment(store);
}

std::vector<std::type_index> GenerateCaptionsWhisperMiddleware::actionTypes() const {
    // Keep this list in step with the branches of reduce().
    return unaflow::actionTypesOf<Actions::GenerateWhisperCaptions, Actions::CancelGenerating>();
}

void GenerateCaptionsWhisperMiddleware::reduce(const unaflow::AnyAction& action, const AppState&) {
    if (const auto* generate = action.as<Actions::GenerateWhisperCaptions>()) {
        start(generate->model, generate->file);
    } else if (action.is<Actions::CancelGenerating>()) {
        std::shared_ptr<WhisperTranscriptionRun> run;
        {
            std::lock_guard lock(mutex_);
            // Moving out empties currentRun_, so a second cancel finds no run and does nothing.
            run = std::move(currentRun_);
        }
        if (run) run->cancel();
    }
}

void GenerateCaptionsWhisperMiddleware::cancelAll() {
    BaseMiddleware::cancelAll();
    std::shared_ptr<WhisperTranscriptionRun> run;
    {
        std::lock_guard lock(mutex_);
        run = std::move(currentRun_);
    }
    if (run) run->abandon();
}

std::shared_ptr<WhisperTranscriptionRun> GenerateCaptionsWhisperMiddleware::currentRun() const {
    std::lock_guard lock(mutex_);
    return currentRun_;
}

void GenerateCaptionsWhisperMiddleware::start(WhisperModelType model, const std::filesystem::path& file) {
    const auto store = this->store();
    if (!store) return;
    // An environment that was never set counts as one without services and takes the failure path
    // below.
    const Environment services = environment.value_or(Environment{});
    if (!services.whisperApi || !services.mainExecutor) {
        store->dispatch(generationFailure(std::string(WhisperTranscriptionTexts::notAvailable)));
        return;
    }
    // The callback holds the store by shared_ptr, so the store lives at least as long as the
    // callback does.
    auto run = std::make_shared<WhisperTranscriptionRun>(
        WhisperTranscriptionRun::Services{services.whisperApi, services.mainExecutor, progressQueue_, services.taskPool,
                                          services.recogniserThreads},
        [store](unaflow::AnyAction action) { store->dispatch(std::move(action)); }, model, file);
    std::shared_ptr<WhisperTranscriptionRun> previous;
    {
        std::lock_guard lock(mutex_);
        // One locked step, so two starts at the same time each take out a different previous run
        // and neither run is forgotten.
        previous = std::exchange(currentRun_, run);
    }
    if (previous) previous->abandon();
    run->start();
}

}  // namespace tessaloom
