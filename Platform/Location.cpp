/*
 * Checks coordinates against their ranges and writes locations and permission states as text.
 * Numbers share one helper, which also covers enum values the switches do not name. Both enum
 * forms of describe return what debugDescription returns, so the two cannot drift apart.
 */
#include "Platform/Location.h"

#include <array>
#include <charconv>
#include <string_view>

#include "Platform/LocationAccuracyAuthorization.h"
#include "Platform/LocationAuthorizationStatus.h"

namespace platform {

namespace {

// to_chars ignores the locale and writes the shortest digits that read back to the same
// floating-point value. A double needs at most 24 characters and a 64-bit integer 20, so 64 is
// enough for them; no terminator is written, hence the end pointer.
template <class T>
std::string number(T value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

// Both ends are included, and NaN fails because its comparisons are false.
bool isValidCoordinate(const Location& location) {
    return location.latitude >= -90 && location.latitude <= 90 && location.longitude >= -180 &&
           location.longitude <= 180;
}

std::string describe(const Location& location) {
    return "Location(latitude: " + number(location.latitude) + ", longitude: " + number(location.longitude) +
           ", horizontalAccuracy: " + number(location.horizontalAccuracy) +
           ", timestamp: " + number(location.timestamp.time_since_epoch().count()) + " ms)";
}

std::string debugDescription(LocationAuthorizationStatus status) {
    switch (status) {
    case LocationAuthorizationStatus::notDetermined: return "CLAuthorizationStatus.notDetermined";
    case LocationAuthorizationStatus::restricted: return "CLAuthorizationStatus.restricted";
    case LocationAuthorizationStatus::denied: return "CLAuthorizationStatus.denied";
    case LocationAuthorizationStatus::authorizedAlways: return "CLAuthorizationStatus.authorizedAlways";
    case LocationAuthorizationStatus::authorizedWhenInUse: return "CLAuthorizationStatus.authorizedWhenInUse";
    }
    // Reached only by a value outside the named cases, which prints as a bare integer.
    return number(static_cast<std::int32_t>(status));
}

std::string describe(LocationAuthorizationStatus status) { return debugDescription(status); }

std::string debugDescription(LocationAccuracyAuthorization accuracy) {
    switch (accuracy) {
    case LocationAccuracyAuthorization::fullAccuracy: return "CLAccuracyAuthorization.fullAccuracy";
    case LocationAccuracyAuthorization::reducedAccuracy: return "CLAccuracyAuthorization.reducedAccuracy";
    }
    return number(static_cast<std::int32_t>(accuracy));
}

std::string describe(LocationAccuracyAuthorization accuracy) { return debugDescription(accuracy); }

}  // namespace platform
