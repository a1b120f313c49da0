#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/runtime/MainExecutor.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace whisper {
class WhisperApi;
}  // namespace whisper

namespace tessaloom {

// What on-device transcription works with: the recogniser (null in a build without whisper.cpp) and
// the application's main executor, on which the recogniser reports.
struct GenerateCaptionsWhisperEnvironment {
    std::shared_ptr<whisper::WhisperApi> whisperApi;
    std::shared_ptr<unaflow::MainExecutor> mainExecutor;
};

// STAND-IN until on-device transcription is built here: registered at start-up under this name with
// its environment (subscribeAsync<GenerateCaptionsWhisperMiddleware>(store, environment)), it ignores
// every action.
class GenerateCaptionsWhisperMiddleware final
    : public unaflow::BaseMiddleware<AppState>,
      public unaflow::ReducibleMiddleware<AppState>,
      public unaflow::EnvironmentMiddleware<AppState, GenerateCaptionsWhisperEnvironment> {
public:
    GenerateCaptionsWhisperMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                      std::shared_ptr<unaflow::DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)) {}

    // The start-up hands the environment in; made by itself the middleware has no recogniser.
    static Environment buildLiveEnvironment(const std::shared_ptr<unaflow::Store<AppState>>&) { return {}; }
    static Environment buildTestEnvironment(const std::shared_ptr<unaflow::Store<AppState>>&) { return {}; }

    void reduce(const unaflow::AnyAction&, const AppState&) override {}
    std::vector<std::type_index> actionTypes() const override { return unaflow::actionTypesOf<NeverDispatched>(); }

private:
    struct NeverDispatched {
        friend bool operator==(const NeverDispatched&, const NeverDispatched&) = default;
    };
};

}  // namespace tessaloom
