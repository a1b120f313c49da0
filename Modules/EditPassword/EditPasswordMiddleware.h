#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/AccountFlowMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// Sends the password change when EditPasswordFlow starts updating, with the stored user's token (an
// empty one when it has none); one request at a time (Cancelation::editPassword).
class EditPasswordMiddleware final : public AccountFlowMiddleware {
public:
    enum class Cancelation { editPassword };

    // One request: a group of Actions::DidUpdateUserPassword and Actions::ApasswordUpdated; a 401 is a
    // group holding Actions::Logout alone; any other failure is Actions::Error for `errorId`.
    struct EditPasswordEffect {
        std::string token;
        std::string currentPassword;
        std::string newPassword;
        std::string confirmPassword;
        unaflow::AnyHashable errorId;

        unaflow::EffectStream upstream() const;
    };

    EditPasswordMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

protected:
    std::optional<unaflow::EffectStream> effect(const AppState& state) const override;
};

}  // namespace tessaloom
