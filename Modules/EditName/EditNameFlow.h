#pragma once

#include <optional>
#include <string>

#include "Unaflow/flows/IdentifiableFlow.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// Whether a change of the first name is under way, with the name sent. Actions::UpdateUserName starts
// it (another one while updating only replaces the name kept here; the request already sent goes on);
// the updated user or an error addressed to this flow ends it, and so does a sign-out, so a sheet
// opened after the next sign-in never starts in its loading look. Its identifier ("EditNameFlow")
// addresses the sheet's success and failure.
struct EditNameFlow : unaflow::IdentifiableFlow<EditNameFlow> {
    struct Updating {
        std::string name;
        friend bool operator==(const Updating&, const Updating&) = default;
    };

    std::optional<Updating> update;  // none: nothing under way

    static EditNameFlow initial() { return {}; }
    static EditNameFlow none() { return {}; }
    static EditNameFlow updating(std::string name) { return EditNameFlow{{}, Updating{std::move(name)}}; }

    bool isUpdating() const { return update.has_value(); }

    void reduce(const unaflow::AnyAction& action);

    // none, or updating(name: "…")
    std::string description() const;

    friend bool operator==(const EditNameFlow&, const EditNameFlow&) = default;
};

}  // namespace tessaloom
