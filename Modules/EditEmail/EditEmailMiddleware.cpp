/*
 * Turns a pending e-mail change in the state into a backend request, and the answer into actions.
 * effect gathers the token, address and password, and upstream wraps the client's publisher with
 * them. The success action goes back through the store and ends the update in EditEmailFlow.
 */
#include "Modules/EditEmail/EditEmailMiddleware.h"

#include <variant>

#include "API/clients/UsersAPIClient.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/EditEmail/EditEmailFlow.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream EditEmailMiddleware::EditEmailEffect::upstream() const {
    return userDataEffect(
        api::UsersAPIClient::updateEmailPublisher(token, email, password),
        [](std::monostate) { return unaflow::AnyAction(unaflow::ActionGroup{Actions::DidUpdateUserEmail{}, Actions::AemailUpdated{}}); },
        errorId);
}

// The scope names the flow alone although effect also reads userForm: a changed user or token is
// no reason to send the request again.
EditEmailMiddleware::EditEmailMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
    : AccountFlowMiddleware(std::move(store), std::move(queue), unaflow::Scope<AppState>::of(&AppState::editEmailFlow),
                            Cancelation::editEmail) {}

std::optional<unaflow::EffectStream> EditEmailMiddleware::effect(const AppState& state) const {
    const auto& update = state.editEmailFlow.update;
    if (!update) return std::nullopt;
    // The effect is a temporary that ends with this statement, so the stream it returns must not
    // point into it.
    return EditEmailEffect{state.userForm.user().token.value_or(std::string()), update->email, update->password,
                           EditEmailFlow::id()}
        .upstream();
}

}  // namespace tessaloom
