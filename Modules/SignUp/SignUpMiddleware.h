#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/AccountFlowMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// Sends the registration when SignUpFlow becomes loading, with the e-mail address, password and
// confirmation the screen wrote into SignUpForm; one request at a time (Cancelation::signUp).
class SignUpMiddleware final : public AccountFlowMiddleware {
public:
    enum class Cancelation { signUp };

    // One request: a group of Actions::UserSignedUp and Actions::AsignUp, or Actions::Error for
    // `errorId` with the failure's text (a 401 included: signing up never signs anybody out). The
    // name is not part of the request.
    struct SignUpEffect {
        std::string email;
        std::string password;
        std::string confirm;
        unaflow::AnyHashable errorId;

        unaflow::EffectStream upstream() const;
    };

    SignUpMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

protected:
    std::optional<unaflow::EffectStream> effect(const AppState& state) const override;
};

}  // namespace tessaloom
