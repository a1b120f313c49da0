#pragma once

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The header bar's alert slot: an error or an alert status addressed to HeaderBarFlow sets it, and
// Actions::ResetForm<HeaderBarForm> gives a fresh form. The header bar itself never shows it.
struct HeaderBarForm {
    unaflow::AlertBuilder::AlertStatus alert;

    static HeaderBarForm initial() { return {}; }
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const HeaderBarForm&, const HeaderBarForm&) = default;
};

}  // namespace tessaloom
