#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The edit-e-mail sheet's alert. A success raises the alert its container registered under
// AlertId::successEditEmail (its button closes the sheet); errors and alert updates addressed to
// EditEmailFlow set it. A sign-out, like Actions::ResetForm<EditEmailForm>, gives a fresh form. The
// stored user does not change: the new address shows once the user is loaded again.
struct EditEmailForm {
    enum class AlertId { successEditEmail };

    unaflow::AlertBuilder::AlertStatus alert;

    static EditEmailForm initial() { return {}; }

    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const EditEmailForm&, const EditEmailForm&) = default;
};

}  // namespace tessaloom
