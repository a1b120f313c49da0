#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The edit-password sheet's alert. A success raises the alert its container registered under
// AlertId::successEditPassword (its button closes the sheet and signs the user out); errors and alert
// updates addressed to EditPasswordFlow set it. A sign-out, like Actions::ResetForm<EditPasswordForm>,
// gives a fresh form.
struct EditPasswordForm {
    enum class AlertId { successEditPassword };

    unaflow::AlertBuilder::AlertStatus alert;

    static EditPasswordForm initial() { return {}; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const EditPasswordForm&, const EditPasswordForm&) = default;
};

}  // namespace tessaloom
