#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// The edit-name sheet's outcome. The sheet has no success alert: a success sets isSuccess, and the
// sheet's container clears it and closes the sheet. Errors and alert updates addressed to
// EditNameFlow set the alert. A sign-out, like Actions::ResetForm<EditNameForm>, gives a fresh form.
struct EditNameForm {
    bool isSuccess = false;
    unaflow::AlertBuilder::AlertStatus alert;

    static EditNameForm initial() { return {}; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const EditNameForm&, const EditNameForm&) = default;
};

// The paths the sheet writes through field updates.
namespace EditNameFormFields {
inline auto isSuccess() { return UNAFLOW_FIELD(EditNameForm, isSuccess); }
}  // namespace EditNameFormFields

}  // namespace tessaloom
