#pragma once

#include <memory>
#include <optional>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ObservableMiddleware.h"
#include "UnaflowCore/store/Scope.h"

namespace tessaloom {

// The middleware of one account screen. It observes the screen's flow alone; each time the flow
// changes, effect(state) says whether the flow is in its working case and, if so, which request to
// send, and that effect runs under the screen's one cancellation identifier. While it runs, a second
// command (the flow stays in its working case, or comes back to it) starts nothing; the effect ends
// in one result action that takes the flow out of its working case. Nothing cancels it: a screen
// closed meanwhile still gets its result into the store.
class AccountFlowMiddleware : public unaflow::BaseMiddleware<AppState>,
                              public unaflow::ObservableMiddleware<AppState>,
                              public unaflow::EnvironmentMiddleware<AppState> {
public:
    AccountFlowMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue,
                          unaflow::Scope<AppState> flow, unaflow::AnyHashable cancelation)
        : BaseMiddleware(std::move(store), std::move(queue)), flow_(std::move(flow)), cancelation_(std::move(cancelation)) {}

    unaflow::Scope<AppState> scope() const final { return flow_; }

    void observe(const AppState& state) final {
        if (auto stream = effect(state)) execute(*stream, cancelation_);
    }

protected:
    // The request for this state when the flow is in its working case; none in any other case.
    virtual std::optional<unaflow::EffectStream> effect(const AppState& state) const = 0;

private:
    unaflow::Scope<AppState> flow_;
    unaflow::AnyHashable cancelation_;
};

}  // namespace tessaloom
