/*
 * Turns a pending name change in the state into a backend request, and the returned record into a
 * user for the store. effect picks the user's id and token and the new name, and upstream builds
 * the request from them.
 */
#include "Modules/EditName/EditNameMiddleware.h"

#include "API/clients/UsersAPIClient.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/EditName/EditNameFlow.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream EditNameMiddleware::UserNameEffect::upstream() const {
    return userDataEffect(
        api::UsersAPIClient::updateUserPublisher(userId.value, token, name),
        [](const api::UserStorable& record) {
            // The update carries EditNameFlow's id because the flow and the form both match on it:
            // without it the loader would keep spinning and the sheet would stay open. The
            // analytics action follows in the same group.
            return unaflow::AnyAction(unaflow::ActionGroup{unaflow::Actions::DidUpdateItem<User>(User(record), EditNameFlow::id()),
                                                           Actions::AnameUpdated{}});
        },
        errorId);
}

// Only the flow is in the scope. The user is read when the request is built, so a change of user
// alone does not start one.
EditNameMiddleware::EditNameMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
    : AccountFlowMiddleware(std::move(store), std::move(queue), unaflow::Scope<AppState>::of(&AppState::editNameFlow),
                            Cancelation::updateName) {}

std::optional<unaflow::EffectStream> EditNameMiddleware::effect(const AppState& state) const {
    if (!state.editNameFlow.update) return std::nullopt;
    const User& user = state.userForm.user();
    return UserNameEffect{user.id, user.token.value_or(std::string()), state.editNameFlow.update->name, EditNameFlow::id()}.upstream();
}

}  // namespace tessaloom
