/*
 * Turns the profile flow's current value into a backend request: scope() narrows observation to
 * userProfileFlow, and observe() builds the matching effect from the stored user and hands its
 * stream to execute() under a cancelation id. Both effects carry UserProfileFlow::id(), so a
 * failure is addressed back to the flow that asked.
 */
#include "Modules/UserProfile/UserProfileMiddleware.h"

#include <variant>

#include "API/clients/UsersAPIClient.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/Root/UserInfoEffect.h"
#include "Modules/UserProfile/UserProfileFlow.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

unaflow::EffectStream UserProfileMiddleware::DeleteUserEffect::upstream() const {
    return userDataEffect(
        api::UsersAPIClient::deleteUserPublisher(userId, token),
        [](std::monostate) { return unaflow::AnyAction(unaflow::ActionGroup{Actions::Logout{}, Actions::AdeleteAccount{}}); },
        errorId);
}

// observe() also reads userForm, which lies outside this scope, so a changed user or token alone
// starts no request.
unaflow::Scope<AppState> UserProfileMiddleware::scope() const { return unaflow::Scope<AppState>::of(&AppState::userProfileFlow); }

void UserProfileMiddleware::observe(const AppState& state) {
    const User& user = state.userForm.user();
    const std::string token = user.token.value_or(std::string());
    switch (state.userProfileFlow.value) {
        case UserProfileFlow::Value::none:
            return;
        case UserProfileFlow::Value::loadUser:
            execute(UserInfoEffect{token, UserProfileFlow::id()}.upstream(), Cancelation::userInfo);
            return;
        case UserProfileFlow::Value::deleteUser:
            execute(DeleteUserEffect{user.id.value, token, UserProfileFlow::id()}.upstream(), Cancelation::deleteUser);
            return;
    }
}

}  // namespace tessaloom
