/*
 * Builds the effect that fetches the user's details with the given token and turns the returned
 * record into an action.
 */
#include "Modules/Root/UserInfoEffect.h"

#include "API/clients/AuthAPIClient.h"
#include "Code/Common/Models/User.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/Root/RootFlow.h"
#include "Unaflow/actions/DidLoadItem.h"

namespace tessaloom {

// The root flow's id on the loaded item matters: UserForm::reduce ignores a loaded user that
// carries any other.
unaflow::EffectStream UserInfoEffect::upstream() const {
    return userDataEffect(
        api::AuthAPIClient::userInfoPublisher(token),
        [](const api::UserStorable& record) { return unaflow::Actions::DidLoadItem<User>(User(record), RootFlow::id()); },
        errorId);
}

}  // namespace tessaloom
