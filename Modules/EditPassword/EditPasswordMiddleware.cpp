/*
 * Turns a password change held in the state into an API request. `effect` takes the three texts
 * from the flow and the token from the user form, and `upstream` hands them to the API publisher
 * and maps a success to actions.
 */
#include "Modules/EditPassword/EditPasswordMiddleware.h"

#include <variant>

#include "API/clients/UsersAPIClient.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/EditPassword/EditPasswordFlow.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream EditPasswordMiddleware::EditPasswordEffect::upstream() const {
    return userDataEffect(
        api::UsersAPIClient::updatePasswordPublisher(token, currentPassword, newPassword, confirmPassword),
        [](std::monostate) {
            return unaflow::AnyAction(unaflow::ActionGroup{Actions::DidUpdateUserPassword{}, Actions::ApasswordUpdated{}});
        },
        errorId);
}

// The scope names the flow alone, although `effect` also reads the user form for the token.
EditPasswordMiddleware::EditPasswordMiddleware(std::shared_ptr<unaflow::Store<AppState>> store,
                                               std::shared_ptr<unaflow::DispatchQueue> queue)
    : AccountFlowMiddleware(std::move(store), std::move(queue), unaflow::Scope<AppState>::of(&AppState::editPasswordFlow),
                            Cancelation::editPassword) {}

std::optional<unaflow::EffectStream> EditPasswordMiddleware::effect(const AppState& state) const {
    const auto& update = state.editPasswordFlow.update;
    // An empty flow gives no effect, so the state left by a success, an error or a sign-out sends
    // nothing.
    if (!update) return std::nullopt;
    return EditPasswordEffect{state.userForm.user().token.value_or(std::string()), update->currentPassword, update->newPassword,
                              update->confirmPassword, EditPasswordFlow::id()}
        .upstream();
}

}  // namespace tessaloom
