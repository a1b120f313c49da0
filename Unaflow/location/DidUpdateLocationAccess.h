/*
 * Carries one report about location access as a plain value that can be compared and described.
 */
#pragma once

#include <string>

#include "Platform/LocationAccuracyAuthorization.h"
#include "Platform/LocationAuthorizationStatus.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

// Whether location services are on and what the user allows, as the location-access effect found it.
struct DidUpdateLocationAccess {
    // Read later than the two fields below, in a block on the global queue, so the three need not
    // stem from the same moment.
    bool locationServicesEnabled = false;
    platform::LocationAuthorizationStatus access = platform::LocationAuthorizationStatus::notDetermined;
    platform::LocationAccuracyAuthorization accuracyAuthorization = platform::LocationAccuracyAuthorization::fullAccuracy;

    std::string description() const {
        return unaflow::RecordDescription("DidUpdateLocationAccess")
            .field("locationServicesEnabled", locationServicesEnabled)
            .field("access", access)
            .field("accuracyAuthorization", accuracyAuthorization)
            .str();
    }

    // A new field joins this comparison by itself, but description() has to be extended by hand.
    friend bool operator==(const DidUpdateLocationAccess&, const DidUpdateLocationAccess&) = default;
};

}  // namespace unaflow::Actions
