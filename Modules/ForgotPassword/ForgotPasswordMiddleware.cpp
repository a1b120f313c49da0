/*
 * Turns a loading ForgotPasswordFlow into one backend request. effect() takes the address from the
 * form and gives back the request's stream, whose outcome returns as actions that the flow and the
 * form reduce. The address must therefore be in the form before Actions::SendForgotPassword is
 * dispatched.
 */
#include "Modules/ForgotPassword/ForgotPasswordMiddleware.h"

#include <variant>

#include "API/clients/AuthAPIClient.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/ForgotPassword/ForgotPasswordFlow.h"
#include "Modules/ForgotPassword/ForgotPasswordForm.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream ForgotPasswordMiddleware::ForgotPasswordEffect::upstream() const {
    return alertingEffect(
        api::AuthAPIClient::passwordResetPublisher(email),
        [](std::monostate) {
            return unaflow::AnyAction(unaflow::ActionGroup{Actions::DidResetPassword{}, Actions::AforgotPassword{}});
        },
        errorId);
}

// The scope names the flow and not the form, since a change of the address alone is no reason to
// send a request.
ForgotPasswordMiddleware::ForgotPasswordMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                                   std::shared_ptr<unaflow::DispatchQueue> queue)
    : AccountFlowMiddleware(std::move(store), std::move(queue), unaflow::Scope<AppState>::of(&AppState::forgotPasswordFlow),
                            Cancelation::forgotPassword) {}

std::optional<unaflow::EffectStream> ForgotPasswordMiddleware::effect(const AppState& state) const {
    // The flow also changes when a request ends; without this check that return to none would ask
    // for another reset.
    if (!state.forgotPasswordFlow.isLoading()) return std::nullopt;
    return ForgotPasswordEffect{state.forgotPasswordForm.email, ForgotPasswordFlow::id()}.upstream();
}

}  // namespace tessaloom
