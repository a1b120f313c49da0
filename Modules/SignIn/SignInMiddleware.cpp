/*
 * Turns a loading sign-in flow into a request. The middleware takes the credentials from the form
 * in the state and returns the stream of a SignInEffect; the answer comes back as actions, and an
 * error carries SignInFlow's identifier so that this flow and form react to it.
 */
#include "Modules/SignIn/SignInMiddleware.h"

#include "API/clients/AuthAPIClient.h"
#include "BaseKit/SomeError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/SignIn/SignInFlow.h"
#include "Modules/SignIn/SignInForm.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream SignInMiddleware::SignInEffect::upstream() const {
    return alertingEffect(
        api::AuthAPIClient::signInPublisher(email, password),
        [errorId = errorId](const api::UserStorable& record) -> unaflow::AnyAction {
            User user(record);
            // A missing and an empty token are treated alike. The check reads the user before it
            // is moved into the action below.
            if (!user.token || user.token->empty()) {
                return unaflow::AnyAction(unaflow::Actions::Error(basekit::SomeError().localizedDescription(), errorId));
            }
            return unaflow::AnyAction(unaflow::ActionGroup{Actions::SetUserSignedIn{std::move(user)}, Actions::AsignIn{}});
        },
        errorId);
}

SignInMiddleware::SignInMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
    : AccountFlowMiddleware(std::move(store), std::move(queue), unaflow::Scope<AppState>::of(&AppState::signInFlow),
                            Cancelation::signIn) {}

std::optional<unaflow::EffectStream> SignInMiddleware::effect(const AppState& state) const {
    if (!state.signInFlow.isLoading()) return std::nullopt;
    // The effect holds its own copies of both texts, so later writes to the form don't change it.
    return SignInEffect{state.signInForm.email, state.signInForm.password, SignInFlow::id()}.upstream();
}

}  // namespace tessaloom
