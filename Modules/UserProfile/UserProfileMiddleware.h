#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/ObservableMiddleware.h"
#include "UnaflowCore/store/Scope.h"

namespace tessaloom {

// Serves the profile screen. It observes UserProfileFlow alone: when the flow becomes loadUser it
// reloads the user (UserInfoEffect, Cancelation::userInfo); when it becomes deleteUser it deletes the
// account (DeleteUserEffect, Cancelation::deleteUser). The two may run at once, each at most once at a
// time; an action that leaves the flow as it was starts nothing. Both send the stored user's token (an
// empty one when it has none), and a 401 answer to either signs the user out without an alert.
class UserProfileMiddleware final : public unaflow::BaseMiddleware<AppState>,
                                    public unaflow::ObservableMiddleware<AppState>,
                                    public unaflow::EnvironmentMiddleware<AppState> {
public:
    enum class Cancelation { userInfo, deleteUser };

    // One request: a group of Actions::Logout and then Actions::AdeleteAccount (one group, so the
    // sign-out is reduced first); a 401 is a group holding Actions::Logout alone; any other failure is
    // Actions::Error for `errorId`.
    struct DeleteUserEffect {
        std::int64_t userId = 0;
        std::string token;
        unaflow::AnyHashable errorId;

        unaflow::EffectStream upstream() const;
    };

    UserProfileMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)) {}

    unaflow::Scope<AppState> scope() const override;
    void observe(const AppState& state) override;
};

}  // namespace tessaloom
