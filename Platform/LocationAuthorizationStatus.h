#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What the user allows the application to do with their location. The raw values are the platform's.
enum class LocationAuthorizationStatus : std::int32_t {
    notDetermined = 0,  // not asked yet
    restricted = 1,
    denied = 2,
    authorizedAlways = 3,
    authorizedWhenInUse = 4,
};

// The platform's texts: "CLAuthorizationStatus.notDetermined", "CLAuthorizationStatus.denied" and so
// on; a value outside the list gives its number.
std::string debugDescription(LocationAuthorizationStatus status);
// The same text, so that actions print statuses by it.
std::string describe(LocationAuthorizationStatus status);

}  // namespace platform
