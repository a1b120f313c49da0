#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/AccountFlowMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// Asks the backend for a password reset when ForgotPasswordFlow becomes loading, with the address
// the screen wrote into ForgotPasswordForm, as typed; one request at a time
// (Cancelation::forgotPassword).
class ForgotPasswordMiddleware final : public AccountFlowMiddleware {
public:
    enum class Cancelation { forgotPassword };

    // One request: a group of Actions::DidResetPassword and Actions::AforgotPassword, or
    // Actions::Error for `errorId` with the failure's text (a 401 included: never a sign-out).
    struct ForgotPasswordEffect {
        std::string email;
        unaflow::AnyHashable errorId;

        unaflow::EffectStream upstream() const;
    };

    ForgotPasswordMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

protected:
    std::optional<unaflow::EffectStream> effect(const AppState& state) const override;
};

}  // namespace tessaloom
