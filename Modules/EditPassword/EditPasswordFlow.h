#pragma once

#include <optional>
#include <string>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether a password change is under way, with the current password, the new one and its
// confirmation. Actions::UpdateUserPassword starts it (another one while updating only replaces what
// is kept here); Actions::DidUpdateUserPassword, an error addressed to this flow, or a sign-out ends it,
// so no password outlives the session in the state. Its identifier ("EditPasswordFlow") addresses the
// sheet's failures. The description never shows the three texts.
struct EditPasswordFlow : unaflow::IdentifiableFlow<EditPasswordFlow> {
    struct Updating {
        std::string currentPassword;
        std::string newPassword;
        std::string confirmPassword;
        friend bool operator==(const Updating&, const Updating&) = default;
    };

    std::optional<Updating> update;  // none: nothing under way

    static EditPasswordFlow initial() { return {}; }
    static EditPasswordFlow none() { return {}; }
    static EditPasswordFlow updating(std::string current, std::string newPassword, std::string confirmation) {
        return EditPasswordFlow{{}, Updating{std::move(current), std::move(newPassword), std::move(confirmation)}};
    }

    bool isUpdating() const { return update.has_value(); }

    void reduce(const unaflow::AnyAction& action);

    // none, or updating(current: <redacted>, new: <redacted>, confirmation: <redacted>)
    std::string description() const;

    friend bool operator==(const EditPasswordFlow&, const EditPasswordFlow&) = default;
};

}  // namespace tessaloom
