#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/AccountFlowMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// Sends the new e-mail address and the password when EditEmailFlow starts updating, with the stored
// user's token (an empty one when it has none); one request at a time (Cancelation::editEmail).
class EditEmailMiddleware final : public AccountFlowMiddleware {
public:
    enum class Cancelation { editEmail };

    // One request: a group of Actions::DidUpdateUserEmail and Actions::AemailUpdated (the answer's
    // body is not read); a 401 is a group holding Actions::Logout alone; any other failure is
    // Actions::Error for `errorId`.
    struct EditEmailEffect {
        std::string token;
        std::string email;
        std::string password;
        unaflow::AnyHashable errorId;

        unaflow::EffectStream upstream() const;
    };

    EditEmailMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

protected:
    std::optional<unaflow::EffectStream> effect(const AppState& state) const override;
};

}  // namespace tessaloom
