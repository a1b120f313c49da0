#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Code/Common/Models/User.h"
#include "Modules/AccountKit/AccountFlowMiddleware.h"
#include "Unaflow/middleware/EffectStream.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// Sends the new first name when EditNameFlow starts updating, for the stored user with its token (an
// empty one when it has none); one request at a time (Cancelation::updateName).
class EditNameMiddleware final : public AccountFlowMiddleware {
public:
    enum class Cancelation { updateName };

    // One request: a group of Actions::DidUpdateItem<User> (the user the backend returned, addressed
    // to EditNameFlow) and Actions::AnameUpdated; a 401 is a group holding Actions::Logout alone; any
    // other failure is Actions::Error for `errorId`.
    struct UserNameEffect {
        User::Id userId;
        std::string token;
        std::string name;
        unaflow::AnyHashable errorId;

        unaflow::EffectStream upstream() const;
    };

    EditNameMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

protected:
    std::optional<unaflow::EffectStream> effect(const AppState& state) const override;
};

}  // namespace tessaloom
