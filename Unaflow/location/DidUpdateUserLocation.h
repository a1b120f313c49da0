#pragma once

#include <string>

#include "Platform/Location.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

// A new position of the user, from the location-monitoring effect.
struct DidUpdateUserLocation {
    platform::Location location;

    std::string description() const {
        return unaflow::RecordDescription("DidUpdateUserLocation").field("location", location).str();
    }

    friend bool operator==(const DidUpdateUserLocation&, const DidUpdateUserLocation&) = default;
};

}  // namespace unaflow::Actions
