#pragma once

#include <optional>
#include <string>

namespace basekit {

// A geocoded place, as far as a postal address needs it; every part may be missing.
struct Placemark {
    std::optional<std::string> subThoroughfare;  // street number
    std::optional<std::string> thoroughfare;     // street name
    std::optional<std::string> locality;
    std::optional<std::string> administrativeArea;
    std::optional<std::string> postalCode;
    std::optional<std::string> country;
};

}  // namespace basekit
