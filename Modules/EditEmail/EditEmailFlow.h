#pragma once

#include <optional>
#include <string>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether a change of the e-mail address is under way, with the address and the password sent.
// Actions::UpdateUserEmail starts it (another one while updating only replaces what is kept here);
// Actions::DidUpdateUserEmail, an error addressed to this flow, or a sign-out ends it, so no password
// stays in the state after a sign-out. Its identifier ("EditEmailFlow") addresses the sheet's failures.
struct EditEmailFlow : unaflow::IdentifiableFlow<EditEmailFlow> {
    struct Updating {
        std::string email;
        std::string password;
        friend bool operator==(const Updating&, const Updating&) = default;
    };

    std::optional<Updating> update;  // none: nothing under way

    static EditEmailFlow initial() { return {}; }
    static EditEmailFlow none() { return {}; }
    static EditEmailFlow updating(std::string email, std::string password) {
        return EditEmailFlow{{}, Updating{std::move(email), std::move(password)}};
    }

    bool isUpdating() const { return update.has_value(); }

    void reduce(const unaflow::AnyAction& action);

    // none, or updating(email: "…", password: <redacted>)
    std::string description() const;

    friend bool operator==(const EditEmailFlow&, const EditEmailFlow&) = default;
};

}  // namespace tessaloom
