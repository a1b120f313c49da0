#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/AccountFlowMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// Sends the sign-in request when SignInFlow becomes loading, with the e-mail address and password
// the screen wrote into SignInForm; one request at a time (Cancelation::signIn).
class SignInMiddleware final : public AccountFlowMiddleware {
public:
    enum class Cancelation { signIn };

    // One request: a group of Actions::SetUserSignedIn and Actions::AsignIn, or Actions::Error for
    // `errorId` with the failure's text (a 401 is rejected credentials: an alert, never a sign-out).
    // An answer without a session token is a failure too, with the generic "some error" text: a
    // "signed-in" user without a token would close nothing and sign nobody in.
    struct SignInEffect {
        std::string email;
        std::string password;
        unaflow::AnyHashable errorId;

        unaflow::EffectStream upstream() const;
    };

    SignInMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

protected:
    std::optional<unaflow::EffectStream> effect(const AppState& state) const override;
};

}  // namespace tessaloom
