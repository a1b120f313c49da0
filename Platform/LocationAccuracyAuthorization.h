#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Whether the application gets precise positions or approximate ones. Raw values are the platform's.
enum class LocationAccuracyAuthorization : std::int32_t {
    fullAccuracy = 0,
    reducedAccuracy = 1,
};

// "CLAccuracyAuthorization.fullAccuracy" or "CLAccuracyAuthorization.reducedAccuracy"; a value
// outside the list gives its number.
std::string debugDescription(LocationAccuracyAuthorization accuracy);
std::string describe(LocationAccuracyAuthorization accuracy);

}  // namespace platform
