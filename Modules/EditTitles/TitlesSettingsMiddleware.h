#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/Captions/Core/SRTModifierService.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Where the re-flows run and what they print to.
struct TitlesSettingsEnvironment {
    // Runs each re-flow: never the GUI thread nor the middleware's own queue (the service blocks on
    // file I/O). Live: the global queue.
    std::shared_ptr<unaflow::Executor> reflowExecutor;
    captions::SRTModifierService service;
    // The diagnostic lines; live: standard output.
    std::function<void(const std::string&)> print;

    static TitlesSettingsEnvironment live();
};

// Re-flows the edited cues: on Actions::ModifySRTFile it runs the re-flow service in the background
// and dispatches Actions::UpdateSRTFile with the new cues and their file, or an Actions::Error for
// EditTitlesFlow that the edit-titles screen shows.
//
// Only the newest request counts. A slider dragged across several steps asks for one re-flow per
// step, and they may end in any order; the service cannot be stopped, so each runs to its end and a
// result that is not for the newest request is dropped and its file removed. Starting over
// (ResetForm<EditTitlesForm>, GoToStartCaptions, ResetCaptions) and restoring a saved session count as
// a newer request too, so a re-flow started before them cannot overwrite what they set. A start-over
// reaches the store before this middleware's queue, so a result can be dispatched in between: each
// outcome therefore carries the form's start-over count of its request, and the form ignores one from
// before its latest start-over (its file then stays in the caches folder).
class TitlesSettingsMiddleware final : public unaflow::BaseMiddleware<AppState>,
                                       public unaflow::ReducibleMiddleware<AppState>,
                                       public unaflow::EnvironmentMiddleware<AppState, TitlesSettingsEnvironment> {
public:
    using StateType = AppState;
    using Environment = TitlesSettingsEnvironment;

    using unaflow::BaseMiddleware<AppState>::BaseMiddleware;

    static Environment buildLiveEnvironment(const std::shared_ptr<unaflow::Store<AppState>>&);
    static Environment buildTestEnvironment(const std::shared_ptr<unaflow::Store<AppState>>&);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    std::vector<std::type_index> actionTypes() const override;

    // The console block printed on receipt of a request.
    static std::string receiptText(const Actions::ModifySRTFile& request);

private:
    void start(const Actions::ModifySRTFile& request, std::uint64_t generation, std::uint64_t startOverCount);
    // On the middleware's queue, where the generation is read and bumped.
    void finish(std::uint64_t generation, unaflow::AnyAction outcome, const std::filesystem::path& written);

    // Bumped by every request and every start-over; touched only on the middleware's queue.
    std::uint64_t generation_ = 0;
};

}  // namespace tessaloom
