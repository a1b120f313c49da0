/*
 * Turns a loading sign-up flow into a registration request. The middleware reads the form from the
 * state, and the effect maps the answer to actions that the flow and the form reduce.
 */
#include "Modules/SignUp/SignUpMiddleware.h"

#include <variant>

#include "API/clients/AuthAPIClient.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/SignUp/SignUpFlow.h"
#include "Modules/SignUp/SignUpForm.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream SignUpMiddleware::SignUpEffect::upstream() const {
    // Success brings no data, hence the monostate; the actions are built without it. Failures are
    // addressed to errorId, so SignUpFlow can leave loading.
    return alertingEffect(
        api::AuthAPIClient::signUpPublisher(email, password, confirm),
        [](std::monostate) { return unaflow::AnyAction(unaflow::ActionGroup{Actions::UserSignedUp{}, Actions::AsignUp{}}); },
        errorId);
}

SignUpMiddleware::SignUpMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
    : AccountFlowMiddleware(std::move(store), std::move(queue), unaflow::Scope<AppState>::of(&AppState::signUpFlow),
                            Cancelation::signUp) {}

std::optional<unaflow::EffectStream> SignUpMiddleware::effect(const AppState& state) const {
    // Without this check a state whose flow is idle would also send a request.
    if (!state.signUpFlow.isLoading()) return std::nullopt;
    const SignUpForm& form = state.signUpForm;
    return SignUpEffect{form.email, form.password, form.confirm, SignUpFlow::id()}.upstream();
}

}  // namespace tessaloom
