#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The preview page's alert. Only actions for "PreviewDetailsFlow" change it: an error (a failure
// alert with its text) or an alert status; its reset gives a fresh form with a new alert identifier.
// Nothing on the page resets it when it closes.
struct PreviewDetailsForm {
    unaflow::AlertBuilder::AlertStatus alert;

    static PreviewDetailsForm initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const PreviewDetailsForm&, const PreviewDetailsForm&) = default;
};

}  // namespace tessaloom
