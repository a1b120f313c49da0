#pragma once

#include <chrono>
#include <string>

namespace platform {

// One position fix: where (degrees), how sure (the radius in metres of the horizontal uncertainty;
// negative when the position is not valid) and when.
struct Location {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0;
    std::chrono::sys_time<std::chrono::milliseconds> timestamp{};

    friend bool operator==(const Location&, const Location&) = default;
};

// Latitude from -90 to 90 and longitude from -180 to 180, both included; not-a-number fails.
bool isValidCoordinate(const Location& location);

// "Location(latitude: 38.897793, longitude: -77.036616, horizontalAccuracy: 5.0, timestamp: 0 ms)".
std::string describe(const Location& location);

}  // namespace platform
