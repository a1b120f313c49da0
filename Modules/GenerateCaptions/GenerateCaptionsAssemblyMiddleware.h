#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "Modules/GenerateCaptions/RemoteTranscription.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "Unaflow/tasks/BaseConcurrencyMiddleware.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// What a remote transcription needs besides the backend: how it waits between polls and how large
// a subtitles file may be. A test waits on its manual clock and lowers the cap.
struct GenerateCaptionsAssemblyEnvironment {
    // Empty: the poll waits on the clock of the middleware's queue (the store's runtime clock).
    RemoteTranscription::Sleep sleep;
    std::int64_t maximumSubtitlesFileBytes = RemoteTranscription::maximumSubtitlesFileBytes;
    // Where the runs work; the shared task pool when null. Must outlive the middleware's tasks.
    unaflow::TaskPool* tasks = nullptr;
};

// Turns the chosen media file into captions through the backend's transcription jobs.
//
// Actions::GenerateAssemblyCaptions reports the stage `generatingAssembly` and starts the run as one
// task (upload, job creation, the polls, the fetch of the subtitles file and its storage; see
// RemoteTranscription) with the signed-in user's token, or "" when signed out. The run ends in the
// stage `finished`, or, after a failure, in one group of unaflow::Actions::Error (the failure's text, addressed
// to GenerateCaptionsFlow::id()) and the stage `none`. A new request replaces a run still under way.
//
// Actions::CancelGenerating always reports the stage `none`, with or without a run. A cancelled run
// reports nothing more, whatever step it was at (the transfer under way is aborted); but a run that
// was waiting for its next poll shows the cancellation as an alert, followed by `none` again, as the
// remote path always has. The middleware base drops what a cancelled task reports, so that group is
// dispatched here, right after the cancel's own `none`.
class GenerateCaptionsAssemblyMiddleware final
    : public unaflow::BaseConcurrencyMiddleware<AppState>,
      public unaflow::ReducibleMiddleware<AppState>,
      public unaflow::EnvironmentMiddleware<AppState, GenerateCaptionsAssemblyEnvironment> {
public:
    using StateType = AppState;

    GenerateCaptionsAssemblyMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                       std::shared_ptr<unaflow::DispatchQueue> queue);

    static Environment buildLiveEnvironment(const std::shared_ptr<unaflow::Store<AppState>>&) { return {}; }
    static Environment buildTestEnvironment(const std::shared_ptr<unaflow::Store<AppState>>&) { return {}; }

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    std::vector<std::type_index> actionTypes() const override;

    // The cancellation identifier of the one run.
    enum class Run { remoteTranscription };

private:
    struct RunState;

    void start(const Actions::GenerateAssemblyCaptions& request, const AppState& state);
    void cancelRun();
    void dispatch(unaflow::AnyAction action);

    std::shared_ptr<RunState> run_;  // the current run; touched only on the middleware's queue
};

}  // namespace tessaloom
