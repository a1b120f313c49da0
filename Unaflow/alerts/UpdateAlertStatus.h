#pragma once

#include <string>

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

// Sets the alert of the form whose identifier (as a rule its flow's Flows::Id) equals `id`. Features
// send it; the framework neither sends nor reads it.
struct UpdateAlertStatus {
    UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus alertStatus, unaflow::AnyHashable identifier)
        : status(std::move(alertStatus)), id(std::move(identifier)) {}
    // Presents `style`: the status takes the style's id, so two actions made from one style are equal.
    UpdateAlertStatus(unaflow::AlertBuilder::AlertStyle style, unaflow::AnyHashable identifier)
        : status(std::move(style)), id(std::move(identifier)) {}

    unaflow::AlertBuilder::AlertStatus status;
    unaflow::AnyHashable id;

    std::string description() const {
        return unaflow::RecordDescription("UpdateAlertStatus").field("status", status).field("id", id).str();
    }

    friend bool operator==(const UpdateAlertStatus&, const UpdateAlertStatus&) = default;
};

}  // namespace unaflow::Actions
