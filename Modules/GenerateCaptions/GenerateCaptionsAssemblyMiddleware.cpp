/*
 * Runs one remote transcription at a time as a cancellable task and reports its stages to the
 * store. reduce() sends a request to start(), which replaces an older run, reports the first stage
 * and launches the task, and sends a cancel to cancelRun(). The action the task returns is either
 * the finished stage or a failure. The task and the middleware share a RunState, through which
 * cancelRun() learns whether the run was between polls.
 */
#include "Modules/GenerateCaptions/GenerateCaptionsAssemblyMiddleware.h"

#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Modules/GenerateCaptions/GenerationFailure.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

// Whether the run's task waits for its next poll: only then does a cancel show its alert.
struct GenerateCaptionsAssemblyMiddleware::RunState {
    // Atomic because the task writes it while cancelRun() reads it on the middleware's queue.
    std::atomic<bool> waiting = false;
};

namespace {

unaflow::AnyAction stage(GeneratingStage value) { return unaflow::AnyAction(Actions::UpdateGeneratingProgress{std::move(value)}); }

// A failure without a text of its own (an address the backend should not have sent, say) gets the
// generic text.
unaflow::AnyAction failure(const std::string& text) { return unaflow::AnyAction(generationFailure(text)); }

}  // namespace

GenerateCaptionsAssemblyMiddleware::GenerateCaptionsAssemblyMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                                                       std::shared_ptr<unaflow::DispatchQueue> queue)
    : BaseConcurrencyMiddleware(std::move(store), std::move(queue)) {}

std::vector<std::type_index> GenerateCaptionsAssemblyMiddleware::actionTypes() const {
    // These are the two types reduce() tests for; keep both places in step.
    return unaflow::actionTypesOf<Actions::GenerateAssemblyCaptions, Actions::CancelGenerating>();
}

void GenerateCaptionsAssemblyMiddleware::reduce(const unaflow::AnyAction& action, const AppState& state) {
    if (const auto* request = action.as<Actions::GenerateAssemblyCaptions>()) {
        start(*request, state);
    } else if (action.is<Actions::CancelGenerating>()) {
        cancelRun();
    }
}

void GenerateCaptionsAssemblyMiddleware::start(const Actions::GenerateAssemblyCaptions& request, const AppState& state) {
    if (run_) {
        // One run at a time: the newer request replaces the older, which then reports nothing.
        cancel(Run::remoteTranscription);
        // The old task still holds its own RunState through its sleep, so its last writes cannot
        // touch the flag of the new run.
        run_.reset();
    }
    // Reported before the task is launched, so that even a run that fails at once cannot have its
    // outcome overwritten by this stage.
    dispatch(stage(GeneratingStage::generatingAssembly()));

    // The conditional makes a temporary copy that lives until start() returns. The task may run
    // longer, so it captures the sleep and the size cap by value.
    const auto& environment = this->environment ? *this->environment : Environment{};
    if (environment.tasks) setTaskPool(*environment.tasks);
    RemoteTranscription::Sleep sleep = environment.sleep;
    if (!sleep) {
        // The sleep holds the queue's timer and not this middleware, so a waiting task does not
        // depend on the middleware's lifetime.
        sleep = [timer = queue()->timer()](unaflow::Clock::duration duration, std::stop_token stop) {
            sleepOn(timer, duration, std::move(stop));
        };
    }
    auto run = std::make_shared<RunState>();
    run_ = run;
    // Wraps whichever sleep was chosen, so the flag works the same with a given sleep and with the
    // queue's timer.
    RemoteTranscription::Sleep markedSleep = [run, sleep = std::move(sleep)](unaflow::Clock::duration duration,
                                                                            std::stop_token stop) {
        run->waiting = true;
        try {
            sleep(duration, std::move(stop));
        } catch (...) {
            // A sleep may end by throwing, as on a stop; the flag is lowered on that way out too,
            // or the run would still count as waiting.
            run->waiting = false;
            throw;
        }
        run->waiting = false;
    };

    // The token is read from the state now and copied, so a sign-out during the run does not
    // change what its later steps send.
    execute(GenerateCaptionsFlow::id(), Run::remoteTranscription,
            [request, token = state.userForm.user().token.value_or(std::string()), sleep = std::move(markedSleep),
             maximumBytes = environment.maximumSubtitlesFileBytes](const Flows::Id&, std::stop_token stop) {
                try {
                    return stage(GeneratingStage::finished(RemoteTranscription::run(request, token, sleep, maximumBytes, stop)));
                } catch (const unaflow::CancellationError&) {
                    throw;  // the base reports the cancel; nothing of this run is shown
                } catch (...) {
                    // Other exceptions become an action here, so a failed run still ends with a
                    // report to the store.
                    return failure(unaflow::localizedDescription(std::current_exception()));
                }
            });
}

void GenerateCaptionsAssemblyMiddleware::cancelRun() {
    // Must be read before the cancel, which can wake the sleeping task and let it lower the flag.
    // A cancel between polls reads true and shows the alert after the none stage; one during the
    // upload reads false and reports only none.
    const bool wasWaiting = run_ && run_->waiting;
    if (run_) {
        cancel(Run::remoteTranscription);
        run_.reset();
    }
    dispatch(stage(GeneratingStage::none()));
    if (wasWaiting) dispatch(failure(unaflow::CancellationError().localizedDescription()));
}

void GenerateCaptionsAssemblyMiddleware::dispatch(unaflow::AnyAction action) {
    // The store may already be gone, and then the action is dropped.
    if (const auto store = this->store()) store->dispatch(std::move(action));
}

}  // namespace tessaloom
